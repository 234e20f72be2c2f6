#pragma once

#include "calc/calculation_run.h"

// A run that cannot begin (its cluster profile or job is gone): it ends with the reason as a
// failure, after start() has returned, as every run that fails to start does.
class UnstartableRun final : public CalculationRun
{
    Q_OBJECT

public:
    UnstartableRun(QString reason, QObject *parent = nullptr);

    void start() override;
    bool child_running() const override { return false; }
    void stop() override { }

private:
    QString m_reason;
};
