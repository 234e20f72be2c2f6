#pragma once

#include <QString>
#include <optional>

// Why a named structure file cannot be an input: obabel and xtb would fail on it later with
// their own, less helpful errors (xtb with a backtrace).
enum class InputProblem {
    Missing, // nothing at that path
    NotAFile, // a folder, or something else that is no regular file
    NotReadable, // there, but it cannot be opened for reading
};

std::optional<InputProblem> input_problem(const QString &path);

// Why the file at `path` cannot be an input, for the user, without an end: "文件 … 不存在".
QString input_problem_words(InputProblem problem, const QString &path);
