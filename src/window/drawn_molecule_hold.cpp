#include "window/drawn_molecule_hold.h"

#include "calc/calculation_session.h"
#include "tools/obabel.h"
#include "tools/tr.h"

#include <utility>

using namespace Qt::StringLiterals;

DrawnMoleculeHold::DrawnMoleculeHold(const CalculationSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    // Queued: the session turns idle before everyone has heard of the run's end, and the run's
    // last words and results come before the new choice.
    connect(&session, &CalculationSession::state_changed, this, &DrawnMoleculeHold::release,
        Qt::QueuedConnection);
}

void DrawnMoleculeHold::offer(const QString &xyz_path)
{
    if (m_session.state() == RunState::Idle) {
        emit take(xyz_path);
        return;
    }
    m_waiting = xyz_path;
    emit message(Tr::tr("绘制的分子 %1 等这次计算结束后再选中。\n").arg(base_name(xyz_path)));
}

void DrawnMoleculeHold::release()
{
    if (m_waiting.isEmpty() || m_session.state() != RunState::Idle)
        return;
    emit take(std::exchange(m_waiting, {}));
}
