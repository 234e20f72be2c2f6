#include "window/trajectory_player.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using namespace Qt::StringLiterals;

namespace {

constexpr int frame_ms = 120;

} // namespace

TrajectoryPlayer::TrajectoryPlayer(QWidget *parent)
    : QWidget(parent)
    , m_play(new QPushButton)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_counter(new QLabel)
{
    m_slider->setPageStep(10);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_play);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_counter);
    m_timer.setInterval(frame_ms);
    connect(&m_timer, &QTimer::timeout, this, &TrajectoryPlayer::advance);
    connect(m_play, &QPushButton::clicked, this, [this] { is_playing() ? stop() : play(); });
    connect(m_slider, &QSlider::valueChanged, this, &TrajectoryPlayer::show_frame);
    update_controls();
}

void TrajectoryPlayer::set_frames(const QList<XyzFrame> &frames)
{
    stop();
    m_frames = frames;
    update_controls();
    show_frame(0);
}

void TrajectoryPlayer::append_frames(const QList<XyzFrame> &frames)
{
    if (frames.isEmpty())
        return;
    const bool follow
        = m_frames.isEmpty() || (!is_playing() && current_frame() == frame_count() - 1);
    m_frames += frames;
    update_controls();
    if (follow)
        show_frame(frame_count() - 1);
}

int TrajectoryPlayer::current_frame() const
{
    return m_frames.isEmpty() ? -1 : m_slider->value();
}

void TrajectoryPlayer::show_frame(int index)
{
    if (index < 0 || index >= m_frames.size())
        return;
    {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(index);
    }
    m_counter->setText(counter_text());
    emit frame_shown(m_frames[index].molecule);
}

void TrajectoryPlayer::play()
{
    if (m_frames.size() < 2)
        return;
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

QString TrajectoryPlayer::counter_text() const
{
    if (m_frames.isEmpty())
        return u"没有帧"_s;
    const int index = current_frame();
    QString text = u"第 %1 帧，共 %2 帧"_s.arg(index + 1).arg(frame_count());
    if (const std::optional<FrameEnergy> energy = frame_energy(m_frames[index].comment))
        text += u"　能量 %1 Eh"_s.arg(energy->energy, 0, 'f', 8);
    return text;
}

void TrajectoryPlayer::update_controls()
{
    m_play->setText(is_playing() ? u"停止"_s : u"播放"_s);
    m_play->setEnabled(m_frames.size() > 1);
    m_slider->setEnabled(!m_frames.isEmpty());
    m_slider->setRange(0, std::max(0, frame_count() - 1));
    m_counter->setText(counter_text());
}

void TrajectoryPlayer::advance()
{
    const int next = current_frame() + 1;
    if (next >= frame_count()) {
        stop();
        return;
    }
    show_frame(next);
}
