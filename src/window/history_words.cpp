#include "window/history_words.h"

#include "history/history_store.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString kind_words(StoreError::Kind kind)
{
    switch (kind) {
    case StoreError::Kind::None:
        return {};
    case StoreError::Kind::DiskFull:
        return u"磁盘空间不足"_s;
    case StoreError::Kind::WriteFailed:
        return u"无法读写文件"_s;
    case StoreError::Kind::ReadOnly:
        return u"文件只能读取，不能写入"_s;
    case StoreError::Kind::Busy:
        return u"另一个程序占用历史记录太久"_s;
    case StoreError::Kind::Damaged:
        return u"文件已损坏"_s;
    case StoreError::Kind::NotFound:
        return u"记录已不存在"_s;
    case StoreError::Kind::Exists:
        return u"已有同名的记录"_s;
    case StoreError::Kind::Unavailable:
        return u"无法打开文件"_s;
    case StoreError::Kind::Failed:
        break;
    }
    return u"数据库出错"_s;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString store_reason(const StoreError &error)
{
    if (!error.system_reason.isEmpty())
        return error.system_reason;
    const QString words = kind_words(error.kind);
    return error.detail.isEmpty() ? words : words + u"（"_s + error.detail + u"）"_s;
}

QString store_state_words(const HistoryStore &store, const QString &settings_file)
{
    const QString elsewhere = u"集群配置和跟踪的作业保存在 %1。\n"_s.arg(native(settings_file));
    switch (store.state()) {
    case StoreState::Ready:
        return {};
    case StoreState::ReadOnlyNewer:
        return u"历史记录 %1 是更新版本的 Velquin 写的：这里只能查看，不会记下新的运行；"_s.arg(
                   native(store.path()))
            + elsewhere;
    case StoreState::RecreatedAfterDamage:
        return u"历史记录文件已损坏，已改名为 %1，并新建了历史记录 %2。\n"_s.arg(
            native(store.damaged_copy()), native(store.path()));
    case StoreState::Unavailable:
        break;
    }
    if (store.path().isEmpty())
        return u"找不到存放历史记录的用户数据文件夹：这次的运行不会被记下；"_s + elsewhere;
    return u"无法打开历史记录 %1：%2。这次的运行不会被记下；"_s.arg(
               native(store.path()), store_reason(store.open_error()))
        + elsewhere;
}

QString record_failure_words(const HistoryStore &store, const StoreError &error)
{
    return u"无法写入历史记录 %1：%2\n"_s.arg(native(store.path()), store_reason(error));
}

QString outcome_words(RunOutcome outcome)
{
    switch (outcome) {
    case RunOutcome::Running:
        return u"运行中"_s;
    case RunOutcome::Completed:
        return u"计算完成"_s;
    case RunOutcome::NotConverged:
        return u"计算完成（未收敛）"_s;
    case RunOutcome::Failed:
        return u"计算失败"_s;
    case RunOutcome::Stopped:
        return u"计算已停止"_s;
    case RunOutcome::Interrupted:
        return u"已中断（程序意外结束）"_s;
    case RunOutcome::Submitted:
        return u"已提交"_s;
    case RunOutcome::Queued:
        return u"排队中"_s;
    case RunOutcome::Fetched:
        return u"已取回结果"_s;
    case RunOutcome::OutOfReach:
        return u"作业仍在集群上运行"_s;
    }
    return {};
}
