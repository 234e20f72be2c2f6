#pragma once

#include "orbitals/orbital_levels.h"

#include <QWidget>

// The orbital energy-level diagram: each level a short line at its energy, occupied ones dark
// and virtual ones pale, degenerate levels side by side, HOMO and LUMO named with the gap
// between them in eV, one column per spin. It shows the levels around the frontier (and the one
// chosen); a click or the arrow keys choose a level.
class OrbitalDiagram final : public QWidget
{
    Q_OBJECT

public:
    explicit OrbitalDiagram(QWidget *parent = nullptr);

    void set_levels(const OrbitalLevels &levels);
    // Marks the level at `index` of its spin's list.
    void set_chosen(Spin spin, int index);

    // Where the level is drawn; empty when it is not in view.
    QRectF level_line(Spin spin, int index) const;

signals:
    void chosen(Spin spin, int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The first and last index of a spin's levels in view.
    std::pair<int, int> shown_range(Spin spin) const;
    QList<Spin> columns() const;
    QRectF column_area(int column) const;
    double y_of(double energy_ev) const;
    std::pair<double, double> energy_range() const;
    void paint_axis(QPainter &painter) const;
    void paint_column(QPainter &painter, Spin spin, const QRectF &area) const;

    OrbitalLevels m_levels;
    Spin m_chosen_spin = Spin::alpha;
    int m_chosen = -1;
};
