#pragma once

#include <QObject>
#include <QString>

class CalculationSession;

// Passes each drawn molecule on to be chosen, except while a calculation converts, runs, stops
// or exports: a new input then would not be the one the run computes and reports on. The newest
// molecule waits and is passed on when the calculation has ended.
class DrawnMoleculeHold final : public QObject
{
    Q_OBJECT

public:
    explicit DrawnMoleculeHold(const CalculationSession &session, QObject *parent = nullptr);

    void offer(const QString &xyz_path);

signals:
    void take(const QString &xyz_path);
    // What the pane says of a molecule that waits.
    void message(const QString &text);

private:
    void release();

    const CalculationSession &m_session;
    QString m_waiting;
};
