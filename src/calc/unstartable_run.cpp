/*
 * Ends a run with its stored reason from the event loop, unless it is destroyed first.
 */
#include "calc/unstartable_run.h"

#include <QTimer>

UnstartableRun::UnstartableRun(QString reason, QObject *parent)
    : CalculationRun(parent)
    , m_reason(std::move(reason))
{ }

void UnstartableRun::start()
{
    QTimer::singleShot(0, this, [this] {
        emit ended({RunEnd::Kind::Failed, -1, false, m_reason, {}});
    });
}
