#pragma once

#include "chem/xyz.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

// Plays the frames of a trajectory (xtb's optimisation path or MD trajectory): play/stop, a
// frame slider and "第 n 帧，共 N 帧" with the frame's energy when its comment gives one. It
// draws nothing itself: each frame chosen is announced for a structure view to show.
class TrajectoryPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit TrajectoryPlayer(QWidget *parent = nullptr);

    // Starts over with these frames at the first one.
    void set_frames(const QList<XyzFrame> &frames);

    // Frames a running calculation has just written. The frame shown stays, unless it was the
    // last one and nothing plays: then the newest is shown, so a run can be followed.
    void append_frames(const QList<XyzFrame> &frames);

    int frame_count() const { return int(m_frames.size()); }
    int current_frame() const; // from 0; -1 without frames
    void show_frame(int index);

    void play(); // from the current frame on; from the first when at the last
    void stop();
    bool is_playing() const { return m_timer.isActive(); }

    QString counter_text() const; // as the counter shows it

signals:
    void frame_shown(const Molecule &molecule);

private:
    void update_controls();
    void advance();

    QList<XyzFrame> m_frames;
    QPushButton *m_play;
    QSlider *m_slider;
    QLabel *m_counter;
    QTimer m_timer;
};
