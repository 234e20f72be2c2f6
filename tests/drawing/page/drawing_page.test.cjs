"use strict";

// The drawing page in Debian's headless Chromium against the real drawing server, which the test
// harness page_test_server runs on a free loopback port. Every request that is not for that
// server is aborted and recorded, and the test fails if there is one.

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

const harness = process.env.VELQUIN_PAGE_SERVER;
const resources = process.env.VELQUIN_RESOURCES;
const screenshots = process.env.VELQUIN_SCREENSHOTS || os.tmpdir();

const temp = fs.mkdtempSync(path.join(os.tmpdir(), "velquin-page-"));
const workDir = path.join(temp, "molecules");
let server;
let serverExited;
let origin;
let context;
let page;
const outside = [];
const exportBodies = [];

function startServer() {
  fs.mkdirSync(workDir, { recursive: true });
  // The server's log goes beside the screenshot, to be read when a test fails.
  const log = fs.openSync(path.join(screenshots, "page_test_server.log"), "w");
  server = spawn(harness, [resources, workDir], { stdio: ["pipe", "pipe", log] });
  fs.closeSync(log);
  serverExited = new Promise((resolve) => server.once("exit", resolve));
  return new Promise((resolve, reject) => {
    let output = "";
    server.stdout.on("data", (data) => {
      output += data;
      const match = /^port (\d+)\n/.exec(output);
      if (match) resolve(Number(match[1]));
    });
    server.once("exit", (code) => reject(new Error(`test server ended with ${code}`)));
  });
}

function atomCount(file) {
  const lines = fs.readFileSync(file, "utf8").split("\n");
  const count = Number(lines[0].trim());
  for (let i = 0; i < count; ++i) {
    assert.equal(lines[2 + i].trim().split(/\s+/).length, 4, `atom line ${i + 1} of ${file}`);
  }
  return count;
}

function moleculeFiles() {
  return fs.readdirSync(workDir).filter((name) => /^molecule_.*\.xyz$/.test(name));
}

async function openPage(query = "") {
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => document.body.dataset.editor === "ready");
}

// JSME reads its first molecule asynchronously: wait until the editor holds it.
async function setMolecule(smiles) {
  await page.evaluate((text) => window.drawingEditor.readGenericMolecularInput(text), smiles);
  await page.waitForFunction(() => window.drawingEditor.smiles() !== "");
}

async function clickCanvasCentre() {
  const box = await page.locator("#editor").boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

async function exportAndWait() {
  await page.click("#export_button");
  await page.waitForFunction(() => {
    const status = document.getElementById("status");
    return status.className === "success" || status.className === "error";
  });
  const status = page.locator("#status");
  return { kind: await status.getAttribute("class"), text: await status.textContent() };
}

before(async () => {
  const port = await startServer();
  // The program sends the browser to localhost; the server answers that name and 127.0.0.1.
  origin = `http://localhost:${port}`;
  context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(temp, "profile-")), {
    executablePath: "/usr/bin/chromium",
    headless: true,
    viewport: { width: 1000, height: 720 },
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
  await context.route("**/*", (route) => {
    const request = route.request();
    if (new URL(request.url()).origin !== origin) {
      outside.push(request.url());
      return route.abort();
    }
    if (request.url() === `${origin}/export_smiles`) exportBodies.push(request.postDataJSON());
    return route.continue();
  });
  page = context.pages()[0] || (await context.newPage());
});

after(async () => {
  await context?.close();
  if (server && server.exitCode === null) {
    server.stdin.end();
    await serverExited;
  }
  fs.rmSync(temp, { recursive: true, force: true });
  assert.deepEqual(outside, [], "requests that would have left the machine");
});

test("the page loads from the server with its editor", async () => {
  await openPage();
  assert.equal(await page.title(), "Velquin 绘制分子");
  assert.equal(await page.locator("h1").textContent(), "绘制分子");
  assert.equal(await page.locator("#export_button").textContent(), "导出到 Velquin");
  assert.ok(await page.locator("#export_button").isEnabled());
  assert.ok(await page.locator("#editor canvas, #editor svg").count() > 0, "JSME drew itself");
  assert.deepEqual(outside, []);
});

// The window opens the page with "?lang=en" when it speaks English.
test("the page in English", async () => {
  await openPage("?lang=en");
  assert.equal(await page.title(), "Velquin: draw a molecule");
  assert.equal(await page.locator("html").getAttribute("lang"), "en");
  assert.equal(await page.locator("#export_button").textContent(), "Export to Velquin");
  const shown = await page.evaluate(
    () => document.body.innerText + document.getElementById("editor").getAttribute("aria-label"));
  assert.doesNotMatch(shown, /[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]/);
  await setMolecule("CCO.O");
  const status = await exportAndWait();
  assert.match(status.text, /^Only one molecule can be exported: the drawing has 2 unconnected parts/);
  await page.screenshot({ path: path.join(screenshots, "drawing_page_english.png") });
});

test("a molecule set through the editor is exported", async () => {
  await openPage();
  await setMolecule("c1ccccc1[N+](=O)[O-]");
  const status = await exportAndWait();
  assert.equal(status.kind, "success", status.text);
  const file = /^已导出: (.*)\n/.exec(status.text)[1];
  assert.equal(path.dirname(file), workDir);
  assert.match(path.basename(file), /^molecule_\d+(_\d+)?\.xyz$/);
  assert.equal(atomCount(file), 14); // nitrobenzene, C6H5NO2
  await page.screenshot({ path: path.join(screenshots, "drawing_page_set.png") });
  // polarnitro: the nitro group is posted charge-separated, as drawn.
  const posted = exportBodies.at(-1).smiles;
  assert.ok(posted.includes("[N+]") && posted.includes("[O-]"), posted);
});

test("a molecule drawn with the mouse is exported", async () => {
  await openPage();
  await clickCanvasCentre(); // the bond tool draws a C-C bond where it is clicked
  assert.equal(await page.evaluate(() => window.drawingEditor.smiles()), "CC");
  const status = await exportAndWait();
  assert.equal(status.kind, "success", status.text);
  const file = /^已导出: (.*)\n/.exec(status.text)[1];
  assert.ok(fs.existsSync(file));
  assert.equal(atomCount(file), 8); // ethane
  await page.screenshot({ path: path.join(screenshots, "drawing_page_drawn.png") });
});

test("a drawing of two pieces is refused", async () => {
  await openPage();
  await setMolecule("CCO.O");
  const before = { posts: exportBodies.length, files: moleculeFiles().length };
  const status = await exportAndWait();
  assert.equal(status.kind, "error");
  assert.match(status.text, /^只能导出一个分子：画板上有 2 个互不相连的部分/);
  assert.equal(exportBodies.length, before.posts);
  assert.equal(moleculeFiles().length, before.files);
});

test("an empty drawing is not sent", async () => {
  await openPage();
  const posts = exportBodies.length;
  const status = await exportAndWait();
  assert.equal(status.kind, "error");
  assert.equal(status.text, "请先在画板上画出一个分子。");
  assert.equal(exportBodies.length, posts);
});

test("the server's failure message is shown", async () => {
  await openPage();
  await setMolecule("CCO");
  fs.rmSync(workDir, { recursive: true });
  try {
    const status = await exportAndWait();
    assert.equal(status.kind, "error");
    assert.match(status.text, /^导出失败: 无法创建 SMILES 文件 /);
  } finally {
    fs.mkdirSync(workDir);
  }
});

test("the editor's web links open nothing", async () => {
  await openPage();
  const box = await page.locator("#editor").boundingBox();
  await page.mouse.click(box.x + 325, box.y + 12); // the About button at the toolbar's end
  const pages = context.pages().length;
  await page.getByText("JSME home", { exact: true }).click();
  await page.getByText("Help", { exact: true }).click();
  assert.equal(await page.locator("#status").textContent(), "此页面只在本机使用，不打开外部网站。");
  assert.equal(context.pages().length, pages);
  assert.deepEqual(outside, []);
});

test("an unreachable server is reported", async () => {
  await openPage();
  await setMolecule("CCO");
  server.stdin.end();
  await serverExited;
  const status = await exportAndWait();
  assert.equal(status.kind, "error");
  assert.equal(status.text, "无法连接绘图服务，请确认 Velquin 仍在运行，然后再试。");
});
