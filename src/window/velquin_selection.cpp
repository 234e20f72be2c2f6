// Choosing the input structure and converting it to XYZ.
#include "calc/run_results.h"
#include "tools/obabel.h"
#include "window/dialogs.h"
#include "window/results_panel.h"
#include "window/velquin.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

using namespace Qt::StringLiterals;

// Brings a chosen structure file into the window as file_path, the input that run_calculation
// reads. The file dialog, a drop, open_files and an input offered by the results panel all end in
// take_selection, which also updates the label, the output pane and the shown structure. The
// conversion report tells on_converted whether xtb may start on the new XYZ file.
void Velquin::take_selection(const QString &path)
{
    file_path = path;
    file_label->setText(u"已选择文件: "_s + base_name(path));
    output(u"已选择文件: "_s + base_name(path) + u'\n');
    show_input_structure(path);
}

void Velquin::show_input_structure(const QString &path)
{
    // Compared in lower case, so "A.XYZ" counts too. run_calculation makes the same test to decide
    // whether a conversion is needed.
    if (path.toLower().endsWith(u".xyz"_s))
        results->show_input(base_name(path), read_structure(path));
    else
        results->show_input(base_name(path), {std::nullopt, u"计算开始时转换为 XYZ 后显示"_s});
}

void Velquin::open_file_dialog()
{
    const QString path = m_dialogs.open_file(u"选择分子结构文件"_s,
        {u"所有支持的格式 (*.xyz *.mol *.mol2 *.pdb)"_s, u"XYZ文件 (*.xyz)"_s, u"MOL文件 (*.mol)"_s,
            u"MOL2文件 (*.mol2)"_s, u"PDB文件 (*.pdb)"_s, u"所有文件 (*.*)"_s});
    // A cancelled dialog gives an empty path and leaves the earlier selection in place.
    if (!path.isEmpty())
        take_selection(path);
}

void Velquin::handle_drop(const QStringList &paths)
{
    // With several files none is taken, and the earlier selection stays; an empty list does
    // nothing.
    if (paths.size() > 1) {
        m_dialogs.show_box(Dialogs::Box::Warning, u"警告"_s, u"一次只能算一个啦"_s);
        output(u"警告: 一次只能算一个啦\n"_s);
    } else if (paths.size() == 1) {
        take_selection(paths.constFirst());
    }
}

void Velquin::open_files(const QStringList &paths)
{
    // The dialog hands back clean absolute paths; a run later changes the current folder.
    QStringList absolute;
    for (const QString &path : paths)
        absolute << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    handle_drop(absolute);
}

void Velquin::show_error(const QString &text)
{
    m_dialogs.show_box(Dialogs::Box::Error, u"ERROR"_s, text);
}

bool Velquin::report_conversion(const CapturedRun &run, const QString &output_file)
{
    // QFileInfo reports size 0 for a file that does not exist, so a missing output and an empty
    // one look the same here.
    const std::optional<QString> failure = conversion_failure(run, QFileInfo(output_file).size());
    if (!failure) {
        output(u"文件格式转换成功: "_s + base_name(output_file) + u'\n');
        return true;
    }
    output(u"ERROR: 文件格式转换失败: "_s + *failure + u'\n');
    show_error(u"文件格式转换失败:\n"_s + *failure);
    return false;
}
