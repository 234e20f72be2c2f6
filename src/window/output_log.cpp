/*
 * Builds the text of a saved log from the pane's text, the MD input and the about text, and
 * decides whether there is anything to save.
 */
#include "window/output_log.h"

#include "tools/tr.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// This project's own credits, kept here so they change in one place.
constexpr auto author_handle = "Velquin developers";
constexpr auto forum_id = "velquin";
constexpr auto feedback_address = "https://velquin.org/feedback";
} // namespace

QString author_info()
{
    return QStringLiteral("\n---- about ----\n") + u"Written by "_s
        + QString::fromUtf8(author_handle) + u" >_<\n"_s + u"BBS id: "_s
        + QString::fromUtf8(forum_id) + u"\n"_s + Tr::tr("反馈：")
        + QString::fromUtf8(feedback_address) + u"\n"_s
        + Tr::tr("如果您使用该程序进行计算并用于发表，那您真的牛批，2024年还能用xTB发文章的，务必把"
                 "doi发我给我长长见识\n");
}

bool is_blank(const QString &text)
{
    // An empty text counts as blank too, since all_of() holds for an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

std::optional<QString> assemble_log(
    const QString &pane_text, const QString &task, const QString &md_text, const QString &about)
{
    QString log = pane_text + u'\n';
    // The heading alone makes the log non-blank, so an md task yields a log even with an empty
    // pane and empty input.
    if (task == u"md"_s)
        log += Tr::tr("\n--- MD 输入参数 (md.inp) ---\n") + md_text.trimmed() + u'\n';
    // Tested before the about text is added, which would make every log non-blank.
    if (is_blank(log))
        return std::nullopt;
    return log + about;
}
