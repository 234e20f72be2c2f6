/*
 * Plays a trajectory with a timer, a slider and two spin boxes. Slider moves, timer ticks and
 * followed new frames end in show_frame(), which reads one frame, refreshes the counter and emits
 * the molecule. The current frame is kept only as the slider's value, and speed and step only in
 * their spin boxes. So after the frame count changes, update_controls() has to widen the ranges
 * before a new frame can be shown.
 */
#include "window/trajectory_player.h"

#include "tools/tr.h"
#include "window/run_progress.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int usual_speed = 10; // frames a second
constexpr int fastest_speed = 60; // as fast as a screen shows them
constexpr double longest_film_seconds = 60;

} // namespace

TrajectoryPlayer::TrajectoryPlayer(QWidget *parent)
    : QWidget(parent)
    , m_play(new QPushButton)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_counter(new QLabel)
    , m_speed(new QSpinBox)
    , m_step(new QSpinBox)
    , m_duration(new QLabel)
{
    m_slider->setObjectName(u"frame_slider"_s);
    m_slider->setAccessibleName(Tr::tr("轨迹帧"));
    m_slider->setPageStep(10);
    // Room to aim at a frame even in a narrow window.
    m_slider->setMinimumWidth(120);
    m_counter->setObjectName(u"frame_counter"_s);
    m_counter->setWordWrap(true);
    m_speed->setObjectName(u"playing_speed"_s);
    m_speed->setRange(1, fastest_speed);
    m_speed->setValue(usual_speed);
    m_speed->setSuffix(Tr::tr(" 帧/秒"));
    m_speed->setAccessibleName(Tr::tr("播放速度"));
    m_step->setObjectName(u"playing_step"_s);
    m_step->setSpecialValueText(Tr::tr("自动"));
    m_step->setSuffix(Tr::tr(" 帧"));
    m_step->setAccessibleName(Tr::tr("播放步长"));
    m_step->setToolTip(Tr::tr("播放时每隔几帧放一帧；“自动”让全程在一分钟内放完"));
    m_duration->setObjectName(u"playing_duration"_s);
    // In a narrow window the duration wraps rather than widening the page.
    m_duration->setWordWrap(true);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_play, 0, 0);
    layout->addWidget(m_slider, 0, 1);
    layout->addWidget(m_counter, 1, 0, 1, 2);
    auto *pace = new QHBoxLayout;
    pace->addWidget(new QLabel(Tr::tr("速度")));
    pace->addWidget(m_speed);
    pace->addWidget(new QLabel(Tr::tr("步长")));
    pace->addWidget(m_step);
    pace->addWidget(m_duration, 1);
    layout->addLayout(pace, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(&m_timer, &QTimer::timeout, this, &TrajectoryPlayer::advance);
    connect(m_play, &QPushButton::clicked, this, [this] { is_playing() ? stop() : play(); });
    connect(m_slider, &QSlider::valueChanged, this, &TrajectoryPlayer::show_frame);
    connect(m_speed, &QSpinBox::valueChanged, this, &TrajectoryPlayer::set_speed);
    connect(m_step, &QSpinBox::valueChanged, this, &TrajectoryPlayer::set_step);
    // The box already holds this value and sends no signal, so this call is what sets the timer's
    // interval and fills the labels.
    set_speed(usual_speed);
}

void TrajectoryPlayer::set_trajectory(const TrajectoryFile &trajectory)
{
    stop();
    m_trajectory = trajectory;
    // Cleared before update_controls(), or the counter would give the old frame's energy or error
    // for the new trajectory.
    m_shown = {};
    update_controls();
    show_frame(0);
}

void TrajectoryPlayer::append_frames(
    const QString &path, const QList<XyzFrame> &frames, int first_index)
{
    if (first_index == 0)
        set_trajectory(TrajectoryFile(path));
    if (frames.isEmpty())
        return;
    // Decided before the append changes the count: with 5 frames and index 4 on show, 3 more
    // frames move the view to index 7.
    const bool follow
        = frame_count() == 0 || (!is_playing() && current_frame() == frame_count() - 1);
    m_trajectory.append(frames);
    update_controls();
    if (follow)
        show_frame(frame_count() - 1);
}

int TrajectoryPlayer::current_frame() const
{
    return frame_count() == 0 ? -1 : m_slider->value();
}

void TrajectoryPlayer::show_frame(int index)
{
    if (index < 0 || index >= frame_count())
        return;
    {
        // Without the blocker, valueChanged would call show_frame() again and the frame would be
        // read twice.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(index);
    }
    m_shown = m_trajectory.frame(index);
    m_counter->setText(counter_text());
    if (m_shown.error.isEmpty())
        emit frame_shown(m_shown.frames.first().molecule);
}

void TrajectoryPlayer::play()
{
    if (frame_count() < 2)
        return;
    // Otherwise the first tick would find the last frame and stop at once.
    if (current_frame() == frame_count() - 1)
        show_frame(0);
    m_timer.start();
    update_controls();
}

void TrajectoryPlayer::stop()
{
    m_timer.stop();
    update_controls();
}

void TrajectoryPlayer::set_speed(int frames_per_second)
{
    m_speed->setValue(frames_per_second);
    // Read back from the box, which keeps it within 1 to 60, so the divisor is not zero; 60 frames
    // a second give 16 ms.
    m_timer.setInterval(1000 / m_speed->value());
    update_controls();
}

void TrajectoryPlayer::set_step(int step)
{
    m_step->setValue(step);
    update_controls();
}

int TrajectoryPlayer::step() const
{
    if (m_step->value() > 0)
        return m_step->value();
    // At 10 frames a second a minute holds 600 steps: 1201 frames give a step of 2, 1202 frames a
    // step of 3.
    const double frames_a_minute = longest_film_seconds * m_speed->value();
    return std::max(1, int(std::ceil((frame_count() - 1) / frames_a_minute)));
}

double TrajectoryPlayer::playing_seconds() const
{
    // Rounded up for a shorter last jump: 11 frames at step 3 take (10 + 2) / 3 = 4 jumps, to
    // indexes 3, 6, 9 and 10, or 0.4 seconds at speed 10.
    const int shown = (std::max(0, frame_count() - 1) + step() - 1) / step();
    return double(shown) / m_speed->value();
}

QString TrajectoryPlayer::counter_text() const
{
    if (frame_count() == 0)
        return Tr::tr("没有帧");
    QString text = Tr::tr("第 %1 帧，共 %2 帧").arg(current_frame() + 1).arg(frame_count());
    if (!m_shown.error.isEmpty())
        return text + u"　"_s + m_shown.error;
    if (m_shown.frames.isEmpty())
        return text;
    if (const std::optional<FrameEnergy> energy = frame_energy(m_shown.frames.first().comment))
        text += Tr::tr("　能量 %1 Eh").arg(energy->energy, 0, 'f', 8);
    return text;
}

void TrajectoryPlayer::update_controls()
{
    m_play->setText(is_playing() ? Tr::tr("停止") : Tr::tr("播放"));
    m_play->setEnabled(frame_count() > 1);
    m_slider->setEnabled(frame_count() > 0);
    // Shrinking a range can move the value and send valueChanged, which calls show_frame() or
    // set_step() from in here.
    m_slider->setRange(0, std::max(0, frame_count() - 1));
    m_step->setRange(0, std::max(1, frame_count() - 1));
    m_counter->setText(counter_text());
    const double seconds = playing_seconds();
    if (frame_count() < 2)
        m_duration->clear();
    else
        m_duration->setText(seconds < 1 ? Tr::tr("全程不到 1 秒")
                                        : Tr::tr("全程约 %1").arg(duration_text(seconds)));
}

void TrajectoryPlayer::advance()
{
    const int last = frame_count() - 1;
    // The last frame stays for one interval before the timer stops; frames appended meanwhile are
    // played, as the count is read at each tick.
    if (current_frame() >= last) {
        stop();
        return;
    }
    // The last frame is always shown, whatever the step.
    show_frame(std::min(current_frame() + step(), last));
}
