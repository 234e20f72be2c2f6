#pragma once

#include "chem/ir_spectrum.h"

#include <QWidget>

class Dialogs;
class QBoxLayout;
class QChart;
class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QLineSeries;
class QValueAxis;

// The IR spectrum of a list of modes: broadened bands over sticks at the modes' wavenumbers,
// wavenumbers falling from left to right as IR spectra are read. The shape and width of the
// bands can be changed; the picture saves as PNG and the curve as CSV.
class SpectrumView : public QWidget
{
    Q_OBJECT

public:
    explicit SpectrumView(Dialogs &dialogs, QWidget *parent = nullptr);

    void set_modes(const QList<NormalMode> &modes);
    void set_broadening(const Broadening &broadening);
    Broadening broadening() const;

    // The broadened curve as drawn, in steps of 1 cm⁻¹.
    const QList<QPointF> &curve() const { return m_curve; }

    // Where the point of the spectrum (wavenumber, intensity) is drawn, in the view's
    // coordinates.
    QPointF on_screen(QPointF point) const;

    void save_picture(); // asks where through the dialogs
    void save_data();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    Dialogs &m_dialogs;
    QList<NormalMode> m_modes;
    QList<QPointF> m_curve;
    QChart *m_chart;
    QChartView *m_chart_view;
    QLineSeries *m_bands;
    QLineSeries *m_sticks;
    QValueAxis *m_wavenumber_axis;
    QValueAxis *m_intensity_axis;
    QComboBox *m_shape;
    QDoubleSpinBox *m_width;
    QBoxLayout *m_controls; // of the bands' shape, and for saving
};
