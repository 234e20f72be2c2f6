/*
 * Builds one row of buttons, a status label and a progress widget, and sets what may be pressed
 * from the last run state it was given. Clicks leave as signals and change nothing here; the row
 * looks different only once a caller answers with show_state() or one of the offer methods. For
 * the batch and cluster job buttons the offers decide whether they show, and show_state() whether
 * they can be pressed.
 */
#include "window/run_bar.h"

#include "tools/tr.h"
#include "window/run_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Decides both the run button's text and the signal its click sends, so the two stay in step.
bool stops(RunState state)
{
    return state == RunState::Running || state == RunState::Exporting;
}

} // namespace

RunBar::RunBar(QWidget *parent)
    : QFrame(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    setObjectName(u"run_bar"_s);
    m_run = new QPushButton(Tr::tr("运行计算"));
    m_run->setObjectName(u"run_button"_s);
    row->addSpacing(5);
    row->addWidget(m_run);
    m_conformers = new QPushButton(Tr::tr("构象搜索…"));
    m_conformers->setObjectName(u"conformer_button"_s);
    // Matches m_one_file, which starts false; show_state() and offer_conformer_search() work it
    // out again.
    m_conformers->setEnabled(false);
    row->addWidget(m_conformers);
    m_status = new QLabel(Tr::tr("等待任务..."));
    m_status->setObjectName(u"status_label"_s);
    row->addWidget(m_status);
    m_progress = new RunProgress;
    m_progress->setObjectName(u"run_progress"_s);
    // The progress takes the rest of the row while it shows; the stretch holds it otherwise.
    row->addWidget(m_progress, 1);
    row->addStretch();
    m_batch = new QPushButton;
    m_batch->setObjectName(u"batch_offer"_s);
    m_batch->hide();
    row->addWidget(m_batch);
    m_fetch = new QPushButton(Tr::tr("取回集群作业结果"));
    m_fetch->setObjectName(u"fetch_button"_s);
    m_fetch->hide();
    row->addWidget(m_fetch);
    m_unfollow = new QPushButton(Tr::tr("不再跟踪…"));
    m_unfollow->setObjectName(u"unfollow_button"_s);
    m_unfollow->hide();
    row->addWidget(m_unfollow);

    // The state is read at the click, so this one connection serves both meanings of the button.
    connect(m_run, &QPushButton::clicked, this, [this] {
        if (stops(m_state))
            emit stop_pressed();
        else
            emit run_pressed();
    });
    connect(m_fetch, &QPushButton::clicked, this, &RunBar::fetch_pressed);
    connect(m_unfollow, &QPushButton::clicked, this, &RunBar::unfollow_pressed);
    connect(m_batch, &QPushButton::clicked, this, &RunBar::batch_pressed);
    connect(m_conformers, &QPushButton::clicked, this, &RunBar::conformer_pressed);
}

void RunBar::show_state(RunState state)
{
    m_state = state;
    m_run->setText(stops(state) ? Tr::tr("停止计算") : Tr::tr("运行计算"));
    // The conversion cannot be stopped, and a second press must not start another.
    m_run->setEnabled(state != RunState::Converting);
    // This flag also records that the state is Idle or Stopping: the lines below and
    // offer_conformer_search() read it back, so it must be set before them. It holds while the
    // button is hidden too.
    m_fetch->setEnabled(state == RunState::Idle || state == RunState::Stopping);
    m_batch->setEnabled(m_fetch->isEnabled());
    m_unfollow->setEnabled(m_fetch->isEnabled());
    m_conformers->setEnabled(m_one_file && m_fetch->isEnabled());
}

void RunBar::set_status(const QString &text)
{
    m_status->setText(text);
}

void RunBar::offer_batch(const QString &text)
{
    m_batch->setText(text);
    m_batch->setVisible(!text.isEmpty());
}

void RunBar::offer_conformer_search(bool one_file)
{
    // Remembered for show_state(): a file chosen during a run leaves the button grey, and the
    // return to Idle then enables it.
    m_one_file = one_file;
    m_conformers->setEnabled(m_one_file && m_fetch->isEnabled());
}

void RunBar::offer_fetch(bool jobs_waiting)
{
    m_fetch->setVisible(jobs_waiting);
    m_unfollow->setVisible(jobs_waiting);
}
