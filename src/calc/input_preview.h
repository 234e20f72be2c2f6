#pragma once

#include "calc/run_results.h"

#include <QObject>
#include <QTemporaryDir>

// The structure of a chosen input that is not XYZ, converted by obabel for a look at it before
// any run. It converts in the background into a temporary folder of its own, never beside the
// input: that folder is the user's, and the run converts there as it always has.
class InputPreview final : public QObject
{
    Q_OBJECT

public:
    explicit InputPreview(QObject *parent = nullptr);

    // Starts converting `input`; the result of an earlier conversion is no longer wanted.
    void convert(const QString &input);
    // The conversion under way, if any, is no longer wanted.
    void drop() { ++m_wanted; }

signals:
    // The structure converted from `input`, or why there is none.
    void ready(const QString &input, const StructureRead &read);

private:
    QTemporaryDir m_folder;
    quint64 m_wanted = 0;
};
