#pragma once

#include "chem/trajectory_file.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// Plays the frames of a trajectory (xtb's optimisation path or MD trajectory): play/stop, a
// frame slider (the arrow keys step one frame), "第 n 帧，共 N 帧" with the frame's energy when
// its comment gives one, the speed in frames a second and the step between the frames played,
// by itself one that plays the whole trajectory within a minute. The frames stay in their file
// and each is read when it is shown. It draws nothing itself: each frame chosen is announced for
// a structure view to show.
class TrajectoryPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit TrajectoryPlayer(QWidget *parent = nullptr);

    // Starts over with these frames at the first one.
    void set_trajectory(const TrajectoryFile &trajectory);

    // Frames a running calculation has just written into the file at `path`, the first of them
    // at `first_index` (0 begins the trajectory anew). The frame shown stays, unless it was the
    // last one and nothing plays: then the newest is shown, so a run can be followed.
    void append_frames(const QString &path, const QList<XyzFrame> &frames, int first_index);

    int frame_count() const { return m_trajectory.frame_count(); }
    int current_frame() const; // from 0; -1 without frames
    void show_frame(int index);

    void play(); // from the current frame on; from the first when at the last
    void stop();
    bool is_playing() const { return m_timer.isActive(); }

    void set_speed(int frames_per_second);
    // Plays every `step`-th frame; 0 chooses the step that plays the whole within a minute.
    void set_step(int step);
    int step() const; // as played
    // How long playing from the first frame to the last takes, in seconds.
    double playing_seconds() const;

    QString counter_text() const; // as the counter shows it

signals:
    void frame_shown(const Molecule &molecule);

private:
    void update_controls();
    void advance();

    TrajectoryFile m_trajectory;
    XyzRead m_shown; // the frame on show, as read from the file
    QPushButton *m_play;
    QSlider *m_slider;
    QLabel *m_counter;
    QSpinBox *m_speed;
    QSpinBox *m_step;
    QLabel *m_duration;
    QTimer m_timer;
};
