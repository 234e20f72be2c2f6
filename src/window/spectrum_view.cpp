/*
 * Draws the infrared spectrum of a list of modes as a chart, with controls for the bands' shape
 * and width and buttons that save the picture or the curve. The broadening is kept in the two
 * controls alone, and redraw() reads it back from them through broadening(). New modes, a new
 * broadening and a change of either control all end in redraw(), which computes the curve, fills
 * both series and fits the axes. m_curve keeps the curve last drawn, which is what save_data()
 * writes.
 */
#include "window/spectrum_view.h"

#include "tools/tr.h"
#include "window/file_saving.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double step = 1; // cm⁻¹
constexpr double usual_end = 4000; // cm⁻¹, where IR spectra usually end

} // namespace

SpectrumView::SpectrumView(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_dialogs(dialogs)
    , m_chart(new QChart)
    , m_bands(new QLineSeries)
    , m_sticks(new QLineSeries)
    , m_wavenumber_axis(new QValueAxis)
    , m_intensity_axis(new QValueAxis)
    , m_shape(new QComboBox)
    , m_width(new QDoubleSpinBox)
    , m_controls(new QBoxLayout(QBoxLayout::LeftToRight))
{
    m_chart->legend()->hide();
    // The sticks go in first, so that the bands are drawn over them.
    m_chart->addSeries(m_sticks);
    m_chart->addSeries(m_bands);
    m_wavenumber_axis->setTitleText(Tr::tr("波数 (cm⁻¹)"));
    m_wavenumber_axis->setReverse(true);
    m_wavenumber_axis->setLabelFormat(u"%.0f"_s);
    m_intensity_axis->setTitleText(Tr::tr("红外强度 (km/mol)", "axis"));
    m_intensity_axis->setLabelFormat(u"%.0f"_s);
    m_chart->addAxis(m_wavenumber_axis, Qt::AlignBottom);
    m_chart->addAxis(m_intensity_axis, Qt::AlignLeft);
    // A series attaches to an axis only once both belong to the chart, so this follows addSeries()
    // and addAxis().
    for (QLineSeries *series : {m_sticks, m_bands}) {
        series->attachAxis(m_wavenumber_axis);
        series->attachAxis(m_intensity_axis);
    }
    m_bands->setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 2));
    m_sticks->setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1));
    m_chart_view = new QChartView(m_chart);
    m_chart_view->setRenderHint(QPainter::Antialiasing);
    m_chart_view->setAccessibleName(Tr::tr("红外光谱"));

    // The order matters: index 0 is read as Lorentzian, any other as Gaussian.
    m_shape->addItem(Tr::tr("洛伦兹"));
    m_shape->addItem(Tr::tr("高斯"));
    m_width->setRange(1, 500);
    m_width->setDecimals(0);
    m_width->setSuffix(u" cm⁻¹"_s);
    m_width->setValue(Broadening().full_width);
    auto *save_picture_button = new QPushButton(Tr::tr("保存图片…"));
    // The structure view beside the spectrum has a "保存图片…" of its own.
    save_picture_button->setAccessibleName(Tr::tr("保存红外光谱图片"));
    auto *save_data_button = new QPushButton(Tr::tr("保存数据…"));
    save_data_button->setAccessibleName(Tr::tr("保存红外光谱数据"));
    auto *shape_label = new QLabel(Tr::tr("线型"));
    shape_label->setBuddy(m_shape);
    m_shape->setAccessibleName(Tr::tr("线型"));
    auto *width_label = new QLabel(Tr::tr("半峰宽"));
    width_label->setBuddy(m_width);
    m_width->setAccessibleName(Tr::tr("半峰宽"));
    auto *shape = new QHBoxLayout;
    shape->addWidget(shape_label);
    shape->addWidget(m_shape);
    shape->addWidget(width_label);
    shape->addWidget(m_width);
    shape->addStretch();
    auto *saving = new QHBoxLayout;
    saving->addStretch();
    saving->addWidget(save_picture_button);
    saving->addWidget(save_data_button);
    m_controls->addLayout(shape);
    m_controls->addLayout(saving);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chart_view, 1);
    layout->addLayout(m_controls);

    connect(m_shape, &QComboBox::currentIndexChanged, this, &SpectrumView::redraw);
    connect(m_width, &QDoubleSpinBox::valueChanged, this, &SpectrumView::redraw);
    connect(save_picture_button, &QPushButton::clicked, this, &SpectrumView::save_picture);
    connect(save_data_button, &QPushButton::clicked, this, &SpectrumView::save_data);
    redraw();
}

void SpectrumView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The saving buttons beside the shape's controls where they fit, under them where not.
    int one_row = 0;
    // Counts one spacing per item, one more than there are gaps, so the rows stack slightly before
    // they would touch.
    for (int at = 0; at < m_controls->count(); ++at)
        one_row += m_controls->itemAt(at)->minimumSize().width() + m_controls->spacing();
    m_controls->setDirection(
        width() >= one_row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void SpectrumView::set_modes(const QList<NormalMode> &modes)
{
    m_modes = modes;
    redraw();
}

void SpectrumView::set_broadening(const Broadening &broadening)
{
    // Unblocked, each setter could redraw by itself, the first with the new shape and the old
    // width. The width box also limits what is drawn: 1 to 500, in whole cm⁻¹.
    const QSignalBlocker quiet_shape(m_shape), quiet_width(m_width);
    m_shape->setCurrentIndex(broadening.shape == LineShape::Lorentzian ? 0 : 1);
    m_width->setValue(broadening.full_width);
    redraw();
}

Broadening SpectrumView::broadening() const
{
    return {m_shape->currentIndex() == 0 ? LineShape::Lorentzian : LineShape::Gaussian,
        m_width->value()};
}

QPointF SpectrumView::on_screen(QPointF point) const
{
    // Goes from axis values to the chart, then through the scene and the chart view to this
    // widget. mapFromScene() rounds to whole pixels.
    const QPointF in_scene = m_chart->mapToPosition(point, m_bands);
    return m_chart_view->mapTo(this, m_chart_view->mapFromScene(in_scene));
}

void SpectrumView::redraw()
{
    double highest = 0;
    QList<QPointF> sticks;
    for (const NormalMode &mode : m_modes) {
        if (mode.is_imaginary())
            continue;
        highest = std::max(highest, mode.wavenumber);
        // Up from zero and back for each mode, so that one line series can hold all sticks, joined
        // along the baseline.
        sticks << QPointF(mode.wavenumber, 0) << QPointF(mode.wavenumber, mode.ir_intensity)
               << QPointF(mode.wavenumber, 0);
    }
    const Broadening chosen = broadening();
    // Leaves three full widths after the highest real mode, rounded up to a hundred: 3950 with a
    // width of 20 gives 4010, so the axis ends at 4100; 3500 gives 3560 and stays at 4000.
    const double end
        = std::max(usual_end, std::ceil((highest + 3 * chosen.full_width) / 100) * 100);
    m_curve = ir_spectrum(m_modes, chosen, 0, end, step);
    double top = 0;
    for (const QPointF &point : std::as_const(m_curve))
        top = std::max(top, point.y());
    m_bands->replace(m_curve);
    m_sticks->replace(sticks);
    m_wavenumber_axis->setRange(0, end);
    // Leaves 8 % of room above the highest point; a flat curve gets 0 to 1, since its own range
    // would be empty.
    m_intensity_axis->setRange(0, top > 0 ? top * 1.08 : 1);
    m_intensity_axis->applyNiceNumbers();
    // As many decimals as the grid's interval needs: weak bands (or none) span less than one
    // km/mol, which whole numbers labelled "0, 0, 0, 1, 1, 1".
    const double interval = (m_intensity_axis->max() - m_intensity_axis->min())
        / std::max(1, m_intensity_axis->tickCount() - 1);
    // An interval of 20 needs no decimals, 0.2 needs one (0.70 rounds up to 1) and 0.05 two. The
    // 1e-9 keeps a rounding error at an exact power of ten, such as 0.1, from adding a decimal.
    // The interval must be read after applyNiceNumbers(), which changes both the range and the
    // tick count.
    const int decimals
        = interval > 0 ? std::max(0, int(std::ceil(-std::log10(interval) - 1e-9))) : 0;
    m_intensity_axis->setLabelFormat(u"%.%1f"_s.arg(decimals));
}

void SpectrumView::save_picture()
{
    // Grabs the chart view alone, so the controls stay out of the picture.
    save_picture_through_dialog(m_dialogs, [this] { return m_chart_view->grab().toImage(); });
}

void SpectrumView::save_data()
{
    const SaveRequest request{Tr::tr("保存数据"),
        {u"CSV Files (*.csv)"_s, Tr::tr("所有文件 (*.*)")}, u"csv"_s, Tr::tr("保存数据失败：")};
    save_through_dialog(m_dialogs, request, [this] { return spectrum_csv(m_curve); });
}
