/*
 * Feeds recorded vibrational modes to a SpectrumView and checks the curve it computes, the pixels
 * it draws, the labels of its intensity axis and the files it saves. The curve is the common
 * reference: its highest point is compared with a known wavenumber, turned into a pixel position
 * by on_screen() and searched for in a grabbed image, and its points are what the saved data must
 * contain. Modes are set before anything is read from the view. ShownSpectrum provides a view that
 * is really on screen, while the label test does without one.
 */
#include "support/metatypes.h"
#include "support/recorded.h"
#include "support/registered_test.h"
#include "support/scripted_dialogs.h"
#include "window/spectrum_view.h"

#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QImage>
#include <QTemporaryDir>
#include <QValueAxis>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The curve must not be empty, since the result of max_element is dereferenced unchecked. Of
// several equally high points the first is returned.
QPointF top_of(const QList<QPointF> &curve)
{
    return *std::max_element(curve.cbegin(), curve.cend(),
        [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
}

// Whether the band's blue is drawn within a few pixels of `at`.
bool band_drawn_near(const QImage &image, QPointF at)
{
    // A square of 7 by 7 pixels allows for rounding and for the thickness of the line.
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            const QColor c = image.pixelColor(at.toPoint() + QPoint(dx, dy));
            // Blue must stand out from the other two colours. White or light grey has as much red
            // and green as blue and fails the upper limits.
            if (c.blue() > 120 && c.red() < 100 && c.green() < 120)
                return true;
        }
    }
    return false;
}

struct ShownSpectrum
{
    ShownSpectrum()
    {
        view.resize(600, 400);
        view.show();
        // QVERIFY would only leave the constructor, and the test would go on with a window that is
        // not drawn. qFatal ends the program instead.
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the spectrum was not shown");
    }

    // Members are built in the order of declaration, so dialogs must stay above view, which is
    // given it when it is built.
    ScriptedDialogs dialogs;
    SpectrumView view{dialogs};
};

} // namespace

class TestSpectrumView : public QObject
{
    Q_OBJECT

private slots:
    // The expected wavenumbers are those of the strongest absorbing mode. Water is tried with both
    // line shapes, as the shape must not move the peak.
    void peaks_at_the_strongest_mode_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<LineShape>("shape");
        QTest::addColumn<double>("wavenumber");

        QTest::newRow("water, Lorentzian") << u"water_ohess"_s << LineShape::Lorentzian << 1540.99;
        QTest::newRow("water, Gaussian") << u"water_ohess"_s << LineShape::Gaussian << 1540.99;
        // Not at the imaginary mode, which is stronger but absorbs nothing.
        QTest::newRow("saddle point")
            << u"ammonia_planar_ohess"_s << LineShape::Gaussian << 1463.18;
    }

    void peaks_at_the_strongest_mode()
    {
        QFETCH(QString, folder);
        QFETCH(LineShape, shape);
        QFETCH(double, wavenumber);
        ShownSpectrum shown;
        shown.view.set_modes(recorded_modes(folder));
        shown.view.set_broadening({shape, 20});

        const QPointF top = top_of(shown.view.curve());
        // The curve has one point for each whole wavenumber, so its top cannot fall exactly on
        // 1540.99. A top at 1541 is off by 0.01, well within the limit of 1.
        QVERIFY2(std::abs(top.x() - wavenumber) <= 1, qPrintable(QString::number(top.x())));
        const QImage image = shown.view.grab().toImage();
        QVERIFY(band_drawn_near(image, shown.view.on_screen(top)));
        // Wavenumbers fall from left to right.
        QVERIFY(shown.view.on_screen({3000, 0}).x() < shown.view.on_screen({1000, 0}).x());
    }

    void the_width_box_broadens_the_bands()
    {
        ShownSpectrum shown;
        shown.view.set_modes(recorded_modes(u"water_ohess"_s));
        auto *width = shown.view.findChild<QDoubleSpinBox *>();
        QVERIFY(width);

        // setValue() emits the same signal as typing a value, so this also tests that the box is
        // connected to the curve.
        width->setValue(60);

        const QList<QPointF> &curve = shown.view.curve();
        const QPointF top = top_of(curve);
        // The index is the wavenumber itself, which holds because the points start at 0 and are 1
        // apart.
        const auto at = [&curve](double x) { return curve[qsizetype(x)].y(); };
        QCOMPARE(shown.view.broadening().full_width, 60.0);
        // The width is the full width at half height, so a band of 60 has fallen to half its top
        // at 30 on either side. With the top at 1541 the points are 1511 and 1571. The margin of
        // 0.03 leaves room for the tails of other bands.
        QVERIFY(std::abs(at(top.x() - 30) / top.y() - 0.5) < 0.03);
        QVERIFY(std::abs(at(top.x() + 30) / top.y() - 0.5) < 0.03);
    }

    // Weak bands span less than one km/mol: the intensity axis is still labelled with as many
    // decimals as its grid needs, each label the value at its line, not "0, 0, 0, 1, 1, 1".
    void labels_the_intensity_of_weak_bands_data()
    {
        QTest::addColumn<QList<NormalMode>>("modes");

        const QList<NormalMode> ammonia = recorded_modes(u"ammonia_planar_ohess"_s);
        // The symmetric stretch of planar ammonia, 3612.11 cm⁻¹, absorbs nothing.
        QTest::newRow("a band of no intensity") << QList<NormalMode>{ammonia[3]};
        // Each of the two single modes is alone in its list, so no strong band stretches the axis
        // and hides the problem.
        QTest::newRow("a band of 0.23 km/mol") << QList<NormalMode>{ammonia[4]};
        QTest::newRow("strong bands") << ammonia;
    }

    void labels_the_intensity_of_weak_bands()
    {
        QFETCH(QList<NormalMode>, modes);
        ScriptedDialogs dialogs;
        SpectrumView view(dialogs);
        view.set_modes(modes);

        const auto *axis = qobject_cast<QValueAxis *>(
            view.findChild<QChartView *>()->chart()->axes(Qt::Vertical).first());
        for (int tick = 0; tick < axis->tickCount(); ++tick) {
            // Recomputes the value at each grid line. From 0 to 0.2 with 5 ticks the step is 0.2 /
            // 4 = 0.05, which a label with one decimal could not show. The axis has at least two
            // ticks, so the divisor is not zero.
            const double value
                = axis->min() + tick * (axis->max() - axis->min()) / (axis->tickCount() - 1);
            const QString label
                = QString::asprintf(axis->labelFormat().toLatin1().constData(), value);
            // The label is read back as a number and must equal the value, so a rounded label
            // fails. QCOMPARE allows the tiny error of floating-point arithmetic.
            QCOMPARE(label.toDouble(), value);
        }
    }

    void saves_picture_and_data()
    {
        QTemporaryDir folder;
        ShownSpectrum shown;
        shown.view.set_modes(recorded_modes(u"water_ohess"_s));
        // The answers are used in this order, so the picture has to be saved before the data.
        shown.dialogs.file_answers
            = {folder.filePath(u"spectrum.png"_s), folder.filePath(u"spectrum.csv"_s)};

        shown.view.save_picture();
        shown.view.save_data();

        QCOMPARE(shown.dialogs.boxes.size(), 0);
        QCOMPARE(shown.dialogs.file_requests.size(), 2);
        QCOMPARE(shown.dialogs.file_requests[0].default_suffix, u"png"_s);
        QCOMPARE(shown.dialogs.file_requests[1].title, u"保存数据"_s);
        QCOMPARE(shown.dialogs.file_requests[1].default_suffix, u"csv"_s);
        QVERIFY(!QImage(folder.filePath(u"spectrum.png"_s), "PNG").isNull());
        // The file must match the text made from the curve that the view holds now, so the data
        // are neither resampled nor rounded differently on saving.
        QCOMPARE(read_all(folder.filePath(u"spectrum.csv"_s)), spectrum_csv(shown.view.curve()));
    }
};

VELQUIN_TEST(TestSpectrumView)
#include "test_spectrum_view.moc"
