/*
 * Turns xtb's events, MD frames and fetch progress into one line of text and a bar from 0 to 1000.
 * The two setups are only stored; a cycle, an MD time, an estimate or a fetch replaces m_told
 * through tell(), and text() words it with the help of the stored setup. begin() has to come
 * before the events of a run, since it drops the setups, the time reached and the text of the run
 * before.
 */
#include "window/run_progress.h"

#include "tools/tr.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <cmath>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// More often shows nothing a reader could follow, and costs a layout and a paint each time.
constexpr int label_update_ms = 100;

RunProgress::Clock steady_clock()
{
    // Shared, so that copies of the clock read one timer and count from the same start.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

// "83 MB", with a decimal below ten.
QString megabytes(qint64 bytes)
{
    // A megabyte is a million bytes here: 8340000 reads "8.3 MB" and 83400000 reads "83 MB".
    const double mb = double(bytes) / 1e6;
    return QString::number(mb, 'f', mb < 10 ? 1 : 0) + u" MB"_s;
}

} // namespace

QString duration_text(double seconds)
{
    // Rounded once before it is split, so no part can show 60: 59.6 seconds become 60 and read as
    // 1 minute 0 seconds. Negative input counts as zero. From an hour on the seconds are dropped:
    // 7530 gives 2 hours 5 minutes.
    const qint64 whole = qRound64(std::max(seconds, 0.0));
    const qint64 hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    if (hours > 0)
        return Tr::tr("%1 小时 %2 分").arg(hours).arg(minutes);
    if (minutes > 0)
        return Tr::tr("%1 分 %2 秒").arg(minutes).arg(rest);
    return Tr::tr("%1 秒").arg(rest);
}

RunProgress::RunProgress(QWidget *parent, Clock clock)
    : QWidget(parent)
    , m_clock(clock ? std::move(clock) : steady_clock())
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    // The left column keeps its width: a long text wraps in the room the row has left
    // instead of widening the column, and with it the window, at every cycle.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->setWordWrap(true);
    m_label->setAccessibleName(Tr::tr("计算进度"));
    m_bar->setAccessibleName(Tr::tr("MD 进度"));
    m_bar->setRange(0, 1000);
    m_bar->setMaximumWidth(160);
    m_bar->hide();
    m_label_update.setSingleShot(true);
    m_label_update.setInterval(label_update_ms);
    // If something was told during the interval, it is shown now and a new interval starts.
    // Otherwise the timer stays stopped, and the next tell() shows its value at once. So the last
    // value of a burst still reaches the label.
    connect(&m_label_update, &QTimer::timeout, this, [this] {
        if (std::exchange(m_label_behind, false)) {
            show_text();
            m_label_update.start();
        }
    });
    hide();
}

void RunProgress::begin()
{
    m_optimisation = OptimisationSetup{};
    m_md = MdSetup{};
    // -1 means that no MD time has been reached yet; md_reached() then takes the next time as the
    // start of the pace.
    m_reached_ps = -1;
    m_told = {};
    // With the timer stopped, the first thing told in the new run appears without delay.
    m_label_update.stop();
    m_label_behind = false;
    show_text();
    m_bar->hide();
    show();
}

void RunProgress::finish()
{
    hide();
}

QString RunProgress::text() const
{
    // The cycle limit and the threshold are named only if the setup gave a value above zero.
    if (const auto *cycle = std::get_if<OptimisationCycle>(&m_told)) {
        QString text = Tr::tr("几何优化第 %1 步").arg(cycle->cycle);
        if (m_optimisation.max_cycles > 0)
            text += Tr::tr("（最多 %1 步）").arg(m_optimisation.max_cycles);
        text += Tr::tr(" · 梯度范数 %1").arg(QString::number(cycle->gradient_norm, 'g', 3));
        if (m_optimisation.gradient_threshold > 0)
            text += Tr::tr("，收敛阈值 %1")
                        .arg(QString::number(m_optimisation.gradient_threshold, 'g', 3));
        return text + u" Eh/bohr"_s;
    }
    if (const auto *md = std::get_if<MdReached>(&m_told)) {
        const QString text = Tr::tr("MD 已模拟 %1 / %2 ps")
                                 .arg(md->time_ps, 0, 'f', 2)
                                 .arg(m_md.total_ps, 0, 'f', 2);
        return md->seconds_left ? text + Tr::tr(" · 约剩 %1").arg(duration_text(*md->seconds_left))
                                : text + Tr::tr(" · 剩余时间估算中");
    }
    if (const auto *estimate = std::get_if<HessianEstimate>(&m_told))
        return Tr::tr("计算 Hessian 中：xtb 估计需要 %1 分钟")
            .arg(QString::number(estimate->wall_minutes, 'f', 2));
    if (const auto *fetch = std::get_if<FetchProgress>(&m_told))
        return Tr::tr("取回结果：%1/%2 个文件，%3 / %4")
            .arg(fetch->files_done)
            .arg(fetch->files)
            .arg(megabytes(fetch->bytes_done), megabytes(fetch->bytes));
    return {};
}

int RunProgress::per_mille() const
{
    // isHidden() looks at the bar's own flag; isVisible() would also be false while the window
    // itself is not shown.
    return m_bar->isHidden() ? -1 : m_bar->value();
}

void RunProgress::tell(const Told &told)
{
    // Stored before the timer is asked, so text() is current even when the label has to wait.
    m_told = told;
    if (m_label_update.isActive()) {
        m_label_behind = true;
        return;
    }
    show_text();
    m_label_update.start();
}

void RunProgress::show_text()
{
    const QString shown = text();
    m_label->setText(shown);
    m_label->setAccessibleDescription(shown);
}

void RunProgress::on_event(const XtbEvent &event)
{
    if (const auto *setup = std::get_if<OptimisationSetup>(&event)) {
        m_optimisation = *setup;
    } else if (const auto *cycle = std::get_if<OptimisationCycle>(&event)) {
        m_bar->hide();
        tell(*cycle);
    } else if (const auto *setup = std::get_if<MdSetup>(&event)) {
        m_md = *setup;
    } else if (const auto *step = std::get_if<MdStep>(&event)) {
        md_reached(step->time_ps);
    } else if (const auto *estimate = std::get_if<HessianEstimate>(&event)) {
        m_bar->hide();
        tell(*estimate);
    }
}

void RunProgress::on_fetch(const FetchProgress &progress)
{
    m_bar->setAccessibleName(Tr::tr("取回进度"));
    // 5 of 20 million bytes give 250. A fetch with no bytes in total shows 0 instead of dividing
    // by zero.
    m_bar->setValue(progress.bytes > 0
            ? int(std::lround(double(progress.bytes_done) / double(progress.bytes) * 1000))
            : 0);
    m_bar->show();
    tell(progress);
}

void RunProgress::on_md_frame(int index)
{
    md_reached(m_md.frame_ps(index));
}

// Both xtb's step lines and the trajectory frames end here, so m_reached_ps is what keeps the bar
// from moving back when the two sources overlap.
void RunProgress::md_reached(double time_ps)
{
    // Without the total there is nothing to measure against; a frame read late tells nothing new.
    if (m_md.total_ps <= 0 || time_ps < m_reached_ps)
        return;
    const qint64 now = m_clock();
    if (m_reached_ps < 0) {
        // The pace is measured from the first step, after xtb's setup.
        m_pace_start_ps = time_ps;
        m_pace_start_ms = now;
    }
    m_reached_ps = time_ps;
    m_bar->setAccessibleName(Tr::tr("MD 进度"));
    m_bar->setValue(int(std::lround(std::min(time_ps / m_md.total_ps, 1.0) * 1000)));
    m_bar->show();

    MdReached reached{time_ps, std::nullopt};
    const double done_ps = time_ps - m_pace_start_ps;
    // The first time told has done_ps at 0, so there is no pace to divide by yet. Example: started
    // at 1 ps, 4 of 10 ps reached 6 seconds later makes 2 seconds per ps, so 12 seconds are left.
    if (done_ps > 0 && now > m_pace_start_ms) {
        const double seconds_per_ps = (now - m_pace_start_ms) / 1000.0 / done_ps;
        reached.seconds_left = (m_md.total_ps - time_ps) * seconds_per_ps;
    }
    tell(reached);
}
