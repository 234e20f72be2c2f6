"use strict";

// The drawing page: one molecule drawn in JSME is posted as SMILES to /export_smiles, and the
// server's answer is shown below the editor.

// The page speaks the window's language: the window opens it with "?lang=en" in English, and
// in Chinese, the source language, without a parameter.
const english = new URLSearchParams(window.location.search).get("lang") === "en";

const chineseTexts = {
  empty: "请先在画板上画出一个分子。",
  pieces: (count) =>
    `只能导出一个分子：画板上有 ${count} 个互不相连的部分，请删去多余的部分后再导出。`,
  busy: "正在生成三维结构...",
  success: (path) => `已导出: ${path}\nVelquin 会自动选中这个结构。`,
  failure: (message) => `导出失败: ${message}`,
  unreachable: "无法连接绘图服务，请确认 Velquin 仍在运行，然后再试。",
  badAnswer: (status) => `绘图服务的回答无法识别（HTTP ${status}）。`,
  noWeb: "此页面只在本机使用，不打开外部网站。",
};

const englishTexts = {
  empty: "Draw a molecule on the canvas first.",
  pieces: (count) =>
    `Only one molecule can be exported: the drawing has ${count} unconnected parts. Delete the extra parts, then export again.`,
  busy: "Generating the 3D structure...",
  success: (path) => `Exported: ${path}\nVelquin selects this structure by itself.`,
  failure: (message) => `Export failed: ${message}`,
  unreachable: "Cannot reach the drawing server. Make sure Velquin is still running, then try again.",
  badAnswer: (status) => `The drawing server's answer is not understood (HTTP ${status}).`,
  noWeb: "This page works on this computer only and opens no outside web site.",
};

const texts = english ? englishTexts : chineseTexts;

// The page's own words in English; the HTML holds the Chinese ones.
function showEnglishPage() {
  document.documentElement.lang = "en";
  document.title = "Velquin: draw a molecule";
  const words = {
    heading: "Draw a molecule",
    hint: 'Draw one molecule below, then press "Export to Velquin". Velquin selects the exported structure by itself.',
    loading: "Loading the molecule editor...",
    export_button: "Export to Velquin",
    clear_button: "Clear canvas",
  };
  for (const [id, text] of Object.entries(words)) {
    const element = document.getElementById(id);
    if (element) element.textContent = text;
  }
  document.getElementById("editor").setAttribute("aria-label", "Molecule editor");
}

if (english) showEnglishPage();

let editor = null;

function showStatus(text, kind) {
  const status = document.getElementById("status");
  status.textContent = text;
  status.className = kind;
}

// JSME writes disconnected parts of a drawing as SMILES joined by ".".
function pieceCount(smiles) {
  return smiles.split(".").filter((piece) => piece.length > 0).length;
}

async function postSmiles(smiles) {
  let response;
  try {
    response = await fetch("/export_smiles", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ smiles }),
    });
  } catch (error) {
    return { kind: "error", text: texts.unreachable };
  }
  let answer = null;
  try {
    answer = await response.json();
  } catch (error) {
    answer = null;
  }
  if (!response.ok || !answer || typeof answer.status !== "string") {
    return { kind: "error", text: texts.badAnswer(response.status) };
  }
  if (answer.status === "success") {
    return { kind: "success", text: texts.success(answer.xyz_path) };
  }
  return { kind: "error", text: texts.failure(answer.message) };
}

async function exportMolecule() {
  const smiles = editor.smiles();
  if (!smiles) {
    showStatus(texts.empty, "error");
    return;
  }
  const count = pieceCount(smiles);
  if (count > 1) {
    showStatus(texts.pieces(count), "error");
    return;
  }
  const button = document.getElementById("export_button");
  button.disabled = true;
  showStatus(texts.busy, "busy");
  try {
    const result = await postSmiles(smiles);
    showStatus(result.text, result.kind);
  } finally {
    button.disabled = false;
  }
}

// JSME's About box links its web site and help, and its InChIKey search opens a web search, all
// through window.open: the page opens no window, so nothing leaves the machine.
window.open = function () {
  showStatus(texts.noWeb, "error");
  return null;
};

// Called by JSME once its code has loaded. "polarnitro" keeps nitro groups charge-separated;
// "nosearchinchiKey" hides the InChIKey web search, the editor's only link off the machine.
window.jsmeOnLoad = function () {
  const container = document.getElementById("editor");
  container.textContent = "";
  editor = new JSApplet.JSME("editor", "720px", "460px", {
    options: "polarnitro,nosearchinchiKey,nofullScreenIcon",
  });
  window.drawingEditor = editor;
  for (const id of ["export_button", "clear_button"]) {
    document.getElementById(id).disabled = false;
  }
  document.getElementById("export_button").addEventListener("click", exportMolecule);
  document.getElementById("clear_button").addEventListener("click", () => {
    editor.reset();
    showStatus("", "");
  });
  document.body.dataset.editor = "ready";
};
