/*
 * Checks ir_spectrum, which spreads normal modes into a curve of bands, at points where the modes
 * alone tell the height, and spectrum_csv, which writes such a curve as text. The calls give the
 * modes, a line shape with its width, the range and the step between points.
 */
#include "chem/ir_spectrum.h"
#include "support/metatypes.h"
#include "support/recorded.h"
#include "support/registered_test.h"

using namespace Qt::StringLiterals;

class TestIrSpectrum : public QObject
{
    Q_OBJECT

private slots:
    // Around the strongest band: its top at the mode's wavenumber with the mode's intensity,
    // half of it half a width away on either side.
    void bands_peak_at_their_mode_data()
    {
        QTest::addColumn<QList<NormalMode>>("modes");
        QTest::addColumn<LineShape>("shape");
        QTest::addColumn<double>("wavenumber");
        QTest::addColumn<double>("intensity");

        const QList<NormalMode> water = recorded_modes(u"water_ohess"_s);
        const QList<NormalMode> ammonia = recorded_modes(u"ammonia_planar_ohess"_s);
        QTest::newRow("water, Lorentzian")
            << water << LineShape::Lorentzian << 1540.99 << 133.36373;
        QTest::newRow("water, Gaussian") << water << LineShape::Gaussian << 1540.99 << 133.36373;
        // Its imaginary mode is the strongest in the file but absorbs nothing; the two bands at
        // 1463.05 and 1463.31 merge into one.
        QTest::newRow("planar ammonia, Gaussian")
            << ammonia << LineShape::Gaussian << 1463.18 << 33.76436 + 33.70659;
    }

    void bands_peak_at_their_mode()
    {
        QFETCH(QList<NormalMode>, modes);
        QFETCH(LineShape, shape);
        QFETCH(double, wavenumber);
        QFETCH(double, intensity);
        const double width = 20;

        // A step of half a width gives three points with both ends included: for water 1530.99,
        // 1540.99 and 1550.99. The width is the full one at half height, so the outer two lie at
        // half the intensity.
        const QList<QPointF> spectrum = ir_spectrum(
            modes, {shape, width}, wavenumber - width / 2, wavenumber + width / 2, width / 2);

        QCOMPARE(spectrum.size(), 3);
        QVERIFY(std::abs(spectrum[1].x() - wavenumber) < 1e-9);
        // The margin leaves room for the tails of other bands and for ammonia's two, each 0.13
        // away from the point between them.
        QVERIFY(std::abs(spectrum[1].y() - intensity) < 0.01 * intensity);
        QVERIFY(std::abs(spectrum[0].y() - intensity / 2) < 0.02 * intensity);
        QVERIFY(std::abs(spectrum[2].y() - intensity / 2) < 0.02 * intensity);
    }

    void leaves_out_imaginary_modes()
    {
        const QList<NormalMode> ammonia = recorded_modes(u"ammonia_planar_ohess"_s);
        // The range takes in the imaginary mode at -970.78. A Gaussian of width 20 has fallen to
        // exactly 0 by the time it gets here from the nearest real band at 1463, while a
        // Lorentzian would leave a small tail and fail the comparison with 0.0.
        const QList<QPointF> spectrum
            = ir_spectrum(ammonia, {LineShape::Gaussian, 20}, -1000, 0, 1);
        for (const QPointF &point : spectrum)
            QCOMPARE(point.y(), 0.0);
    }

    void writes_csv()
    {
        // A Lorentzian half a width from its top: 50 / (1 + (10 / 10)²) = 25, the first and last
        // rows.
        const QList<NormalMode> modes{{7, 1000, 50, {}}};
        QCOMPARE(spectrum_csv(ir_spectrum(modes, {LineShape::Lorentzian, 20}, 990, 1010, 10)),
            QByteArray("wavenumber (cm-1),intensity (km/mol)\n990,25\n1000,50\n1010,25\n"));
    }
};

VELQUIN_TEST(TestIrSpectrum)
#include "test_ir_spectrum.moc"
