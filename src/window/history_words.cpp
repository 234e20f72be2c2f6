/*
 * Turns the history's states, errors and outcomes into text for the user; nothing here keeps state
 * or changes the store. store_state_words() and record_failure_words() name the cause through
 * store_reason(), which falls back on kind_words() when the system gave no reason. Lines for the
 * pane end in a line break, while reasons and outcomes get none added, so that they fit inside
 * other sentences.
 */
#include "window/history_words.h"

#include "history/history_store.h"
#include "tools/tr.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString kind_words(StoreError::Kind kind)
{
    switch (kind) {
    case StoreError::Kind::None:
        return {};
    case StoreError::Kind::DiskFull:
        return Tr::tr("磁盘空间不足");
    case StoreError::Kind::WriteFailed:
        return Tr::tr("无法读写文件");
    case StoreError::Kind::ReadOnly:
        return Tr::tr("文件只能读取，不能写入");
    case StoreError::Kind::Busy:
        return Tr::tr("另一个程序占用历史记录太久");
    case StoreError::Kind::Damaged:
        return Tr::tr("文件已损坏");
    case StoreError::Kind::NotFound:
        return Tr::tr("记录已不存在");
    case StoreError::Kind::Exists:
        return Tr::tr("已有同名的记录");
    case StoreError::Kind::Unavailable:
        return Tr::tr("无法打开文件");
    case StoreError::Kind::Failed:
        // Shares the general text below the switch with any value outside the enumerators.
        break;
    }
    return Tr::tr("数据库出错");
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString store_reason(const StoreError &error)
{
    // The system's own words win outright: kind and detail are then left out.
    if (!error.system_reason.isEmpty())
        return error.system_reason;
    const QString words = kind_words(error.kind);
    // DiskFull with the detail "x" gives 磁盘空间不足（x）; without a detail the brackets go too.
    return error.detail.isEmpty() ? words : words + Tr::tr("（%1）").arg(error.detail);
}

QString store_state_words(const HistoryStore &store, const QString &settings_file)
{
    // Stands last in the texts that use it, as it brings their closing line break; the sentences
    // before it end in "；" for that reason.
    const QString elsewhere
        = Tr::tr("集群配置和跟踪的作业保存在 %1。\n").arg(native(settings_file));
    switch (store.state()) {
    case StoreState::Ready:
        return {};
    case StoreState::ReadOnlyNewer:
        return Tr::tr("历史记录 %1 是更新版本的 Velquin 写的：这里只能查看，不会记下新的运行；")
                   .arg(native(store.path()))
            + elsewhere;
    case StoreState::RecreatedAfterDamage:
        return Tr::tr("历史记录文件已损坏，已改名为 %1，并新建了历史记录 %2。\n")
            .arg(native(store.damaged_copy()), native(store.path()));
    case StoreState::Unavailable:
        break;
    }
    // Without a path there is no file to name, so this case comes before the sentence that quotes
    // one.
    if (store.path().isEmpty())
        return Tr::tr("找不到存放历史记录的用户数据文件夹：这次的运行不会被记下；") + elsewhere;
    // Both values go into one arg() call, which fills the places in a single pass: a "%2" within
    // the path stays as it is.
    return Tr::tr("无法打开历史记录 %1：%2。这次的运行不会被记下；")
               .arg(native(store.path()), store_reason(store.open_error()))
        + elsewhere;
}

QString record_failure_words(const HistoryStore &store, const StoreError &error)
{
    return Tr::tr("无法写入历史记录 %1：%2\n").arg(native(store.path()), store_reason(error));
}

QString outcome_words(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::Running:
        return Tr::tr("运行中");
    case RunOutcome::Completed:
        return Tr::tr("计算完成");
    case RunOutcome::NotConverged:
        return Tr::tr("计算完成（未收敛）");
    case RunOutcome::Failed:
        return Tr::tr("计算失败");
    case RunOutcome::Stopped:
        return Tr::tr("计算已停止");
    case RunOutcome::Interrupted:
        return Tr::tr("已中断（程序意外结束）");
    case RunOutcome::Submitted:
        return Tr::tr("已提交");
    case RunOutcome::Queued:
        return Tr::tr("排队中");
    case RunOutcome::Fetched:
        return Tr::tr("已取回结果");
    case RunOutcome::OutOfReach:
        return Tr::tr("作业仍在集群上运行");
    }
    // Reached by no outcome listed above; a value outside them gives an empty text.
    return {};
}
