/*
 * Checks how build_xtb_command turns the window's settings into xtb's argument vector, and where
 * it refuses them. Rows start from one set of defaults and alter what they are about, so the
 * expected vector differs from the default one just in the group under test. The groups come in a
 * fixed order: method, task, charge and spin, solvent, molden, custom parameters. Refusals are
 * checked in the order method, spin, custom parameters, and the end value tells which one stopped
 * the build.
 */
#include "calc/xtb_command.h"
#include "support/registered_test.h"

#include <functional>

using namespace Qt::StringLiterals;

// Both types are used as columns, which requires them to be known to Qt's metatype system.
Q_DECLARE_METATYPE(XtbSettings)
Q_DECLARE_METATYPE(CommandEnd)

namespace {

// A path with a blank: it must stay one argument.
const QString xyz = u"/data/my water.xyz"_s;

// The window's start-up settings with an XYZ file selected.
XtbSettings defaults()
{
    // Fields not assigned here, molden and custom_params among them, keep the defaults of
    // XtbSettings; the "defaults" row expects them to add no arguments.
    XtbSettings s;
    s.xyz_file = xyz;
    s.method = u"gfn2-xtb"_s;
    s.task = u"opt"_s;
    s.convergence = u"normal"_s;
    s.charge = u"0"_s;
    s.spin = u"1"_s;
    s.solvent = u"none"_s;
    return s;
}

// Applies the change to a fresh copy of the defaults, so one row cannot affect the next. The
// change runs before the function returns, which lets callers capture local variables by
// reference.
XtbSettings changed(const std::function<void(XtbSettings &)> &change)
{
    XtbSettings s = defaults();
    change(s);
    return s;
}

// The program name and the file lead the vector, and the options follow as they are given.
QStringList xtb_with(const QStringList &options)
{
    return QStringList{u"xtb"_s, xyz} + options;
}

} // namespace

class TestXtbCommand : public QObject
{
    Q_OBJECT

private slots:
    void builds_the_argument_vector_data()
    {
        QTest::addColumn<XtbSettings>("settings");
        QTest::addColumn<QStringList>("arguments");

        // The default arguments cut into their groups, so a row can replace one group and reuse
        // the others in order.
        const QStringList opt{u"--opt"_s, u"normal"_s};
        const QStringList neutral_singlet{u"--chrg"_s, u"0"_s, u"--uhf"_s, u"0"_s};
        const QStringList gfn2{u"--gfn"_s, u"2"_s};

        QTest::newRow("defaults") << defaults() << xtb_with(gfn2 + opt + neutral_singlet);

        // Method.
        QTest::newRow("gfnff with sp")
            << changed([](auto &s) { s.method = u"gfnff"_s, s.task = u"sp"_s; })
            << xtb_with(QStringList{u"--gfnff"_s, u"--sp"_s, u"normal"_s} + neutral_singlet);
        // The prefix decides: what follows gfnff is ignored, even text that would be refused after
        // gfn2.
        QTest::newRow("anything beginning gfnff")
            << changed([](auto &s) { s.method = u"gfnff2 foo"_s; })
            << xtb_with(QStringList{u"--gfnff"_s} + opt + neutral_singlet);
        QTest::newRow("gfn0-xtb") << changed([](auto &s) {
            s.method = u"gfn0-xtb"_s;
        }) << xtb_with(QStringList{u"--gfn"_s, u"0"_s} + opt + neutral_singlet);
        // The digits are copied as text, not read as a number, so the leading zero survives.
        QTest::newRow("digits as typed")
            << changed([](auto &s) { s.method = u"gfn02"_s; })
            << xtb_with(QStringList{u"--gfn"_s, u"02"_s} + opt + neutral_singlet);
        QTest::newRow("gfn10-xtb")
            << changed([](auto &s) { s.method = u"gfn10-xtb"_s; })
            << xtb_with(QStringList{u"--gfn"_s, u"10"_s} + opt + neutral_singlet);
        // U+FF12 counts as a digit and is passed on unchanged, unlike in the spin, where the same
        // character is converted and yields a plain 1.
        QTest::newRow("full-width method digit")
            << changed([](auto &s) { s.method = u"gfn\uFF12"_s; })
            << xtb_with(QStringList{u"--gfn"_s, u"\uFF12"_s} + opt + neutral_singlet);

        // Task.
        QTest::newRow("md has no convergence")
            << changed([](auto &s) { s.task = u"md"_s; })
            << xtb_with(gfn2 + QStringList{u"--md"_s, u"--input"_s, u"md.inp"_s} + neutral_singlet);
        QTest::newRow("scc") << changed([](auto &s) {
            s.task = u"scc"_s;
        }) << xtb_with(gfn2 + QStringList{u"--scc"_s, u"normal"_s} + neutral_singlet);
        // The task is compared with case, so MD misses the special treatment of md: it gets the
        // convergence level and no --input md.inp.
        QTest::newRow("MD is an ordinary task")
            << changed([](auto &s) { s.task = u"MD"_s; })
            << xtb_with(gfn2 + QStringList{u"--MD"_s, u"normal"_s} + neutral_singlet);
        // The task name is appended to two dashes without a check, so an empty one leaves a bare
        // -- before the convergence level.
        QTest::newRow("empty task")
            << changed([](auto &s) { s.task.clear(), s.convergence = u"tight"_s; })
            << xtb_with(gfn2 + QStringList{u"--"_s, u"tight"_s} + neutral_singlet);

        // Charge, passed untouched.
        QTest::newRow("charge with a blank")
            << changed([](auto &s) { s.charge = u" 1"_s; })
            << xtb_with(gfn2 + opt + QStringList{u"--chrg"_s, u" 1"_s, u"--uhf"_s, u"0"_s});
        // The empty value must remain as an argument of its own; if it were dropped, --uhf would
        // be taken as the value of --chrg.
        QTest::newRow("empty charge")
            << changed([](auto &s) { s.charge.clear(); })
            << xtb_with(gfn2 + opt + QStringList{u"--chrg"_s, QString(), u"--uhf"_s, u"0"_s});

        // Multiplicity minus one.
        const auto spin_row = [&](const char *name, const QString &spin, const QString &uhf) {
            // xtb takes the number of unpaired electrons, which is the multiplicity less one: spin
            // 3 gives --uhf 2.
            QTest::newRow(name) << changed([&](auto &s) {
                s.spin = spin;
            }) << xtb_with(gfn2 + opt + QStringList{u"--chrg"_s, u"0"_s, u"--uhf"_s, uhf});
        };
        // Blanks around the spin are trimmed, whereas those in the charge are kept.
        spin_row("spin 3 with blanks", u"  3  "_s, u"2"_s);
        spin_row("spin with full-width blanks and tab", u"\u3000\t2\u3000"_s, u"1"_s);
        // Leading zeros go, since the result is a new number: 007 less one is 6.
        spin_row("spin 007", u"007"_s, u"6"_s);
        spin_row("spin full-width 2", u"\uFF12"_s, u"1"_s);
        spin_row("spin Arabic-Indic 3", u"\u0663"_s, u"2"_s);
        // This digit lies beyond U+FFFF and takes two QChars in a QString, so code that looks at
        // one QChar at a time would not see a digit.
        spin_row("spin mathematical bold 2", u"\U0001D7D0"_s, u"1"_s);
        // Zero and negative values are not refused; they are whole numbers and are lowered by one
        // like the others.
        spin_row("spin 0", u"0"_s, u"-1"_s);
        spin_row("spin -0", u"-0"_s, u"-1"_s);
        spin_row("spin +2", u"+2"_s, u"1"_s);
        spin_row("spin -2", u"-2"_s, u"-3"_s);
        // The result loses a digit here, and at -99 it gains one; both are edge cases for
        // arithmetic done digit by digit.
        spin_row("spin 10 borrows", u"10"_s, u"9"_s);
        spin_row("spin 1000", u"1000"_s, u"999"_s);
        spin_row("spin -99 carries", u"-99"_s, u"-100"_s);
        // The value has 24 digits, more than a 64-bit integer can hold, and must still be lowered
        // exactly.
        spin_row(
            "spin beyond 64 bits", u"100000000000000000000000"_s, u"99999999999999999999999"_s);

        // Solvent, only "none" exactly leaves it out.
        const auto solvent_row = [&](const char *name, const QString &solvent) {
            QTest::newRow(name) << changed([&](auto &s) {
                s.solvent = solvent;
            }) << xtb_with(gfn2 + opt + neutral_singlet + QStringList{u"--alpb"_s, solvent});
        };
        solvent_row("water", u"water"_s);
        // The comparison with "none" heeds case and blanks, so these near misses are passed to xtb
        // as solvent names.
        solvent_row("None", u"None"_s);
        solvent_row("none with a blank", u" none"_s);
        // An empty solvent is not the same as none: --alpb still appears, followed by an empty
        // argument.
        solvent_row("empty solvent", QString());

        // Molden and custom parameters, last.
        QTest::newRow("molden") << changed([](auto &s) {
            s.molden = true;
        }) << xtb_with(gfn2 + opt + neutral_singlet + QStringList{u"--molden"_s});
        QTest::newRow("custom parameters")
            << changed([](auto &s) { s.custom_params = u"--cycles 100"_s; })
            << xtb_with(gfn2 + opt + neutral_singlet + QStringList{u"--cycles"_s, u"100"_s});
        // split_shell_words treats U+3000 as ordinary text, so without trimming beforehand this
        // field would add a word made of that blank.
        QTest::newRow("blank custom parameters")
            << changed([](auto &s) { s.custom_params = u" \t\u3000"_s; })
            << xtb_with(gfn2 + opt + neutral_singlet);
        QTest::newRow("custom parameters trimmed of full-width blanks")
            << changed([](auto &s) { s.custom_params = u"\u3000--cycles\u3000"_s; })
            << xtb_with(gfn2 + opt + neutral_singlet + QStringList{u"--cycles"_s});
        // Sets each group to something other than its default, so two groups swapped or one left
        // out would show. Spin 2 becomes --uhf 1, and the quoted 'a b' arrives as one argument
        // without its quotes.
        QTest::newRow("every group in order")
            << changed([](auto &s) {
                   s.method = u"gfn1"_s, s.task = u"hess"_s, s.convergence = u"tight"_s;
                   s.charge = u"-1"_s, s.spin = u"2"_s, s.solvent = u"water"_s, s.molden = true;
                   s.custom_params = u"--namespace 'a b' --acc 0.5"_s;
               })
            << xtb_with(QStringList{u"--gfn"_s, u"1"_s, u"--hess"_s, u"tight"_s, u"--chrg"_s,
                   u"-1"_s, u"--uhf"_s, u"1"_s, u"--alpb"_s, u"water"_s, u"--molden"_s,
                   u"--namespace"_s, u"a b"_s, u"--acc"_s, u"0.5"_s});
    }

    void builds_the_argument_vector()
    {
        QFETCH(XtbSettings, settings);
        QFETCH(QStringList, arguments);
        const XtbCommand command = build_xtb_command(settings);
        // Checked before the arguments, so a refused row fails with its reason rather than with a
        // vector that differs.
        QCOMPARE(command.end, CommandEnd::Complete);
        QCOMPARE(command.arguments, arguments);
    }

    void stops_where_the_settings_are_refused_data()
    {
        QTest::addColumn<XtbSettings>("settings");
        QTest::addColumn<CommandEnd>("end");

        // Names are matched exactly, without trimming or folding case; the rows below each break
        // that in one place.
        const auto method_row = [](const char *name, const QString &method) {
            QTest::newRow(name) << changed([&](auto &s) { s.method = method; })
                                << CommandEnd::UnknownMethod;
        };
        method_row("GFN2", u"GFN2"_s);
        method_row("gfn2-XTB", u"gfn2-XTB"_s);
        method_row("gfn2xtb", u"gfn2xtb"_s);
        method_row("trailing blank", u"gfn2-xtb "_s);
        method_row("leading blank", u" gfn2"_s);
        // A pattern ending in $ would let this through, because $ also matches just before a final
        // line feed.
        method_row("trailing line feed", u"gfn2\n"_s);
        method_row("no digits", u"gfn-xtb"_s);
        method_row("suffix twice", u"gfn2-xtb-xtb"_s);
        method_row("empty method", QString());
        // Both fields are wrong here, so the end value shows which check came first.
        QTest::newRow("method is checked before spin")
            << changed([](auto &s) { s.method = u"GFN2"_s, s.spin = u"two"_s; })
            << CommandEnd::UnknownMethod;

        const auto spin_row = [](const char *name, const QString &spin) {
            QTest::newRow(name) << changed([&](auto &s) { s.spin = spin; })
                                << CommandEnd::SpinNotWhole;
        };
        // Whole in value but not in form: a decimal point is refused even with nothing but zero
        // after it.
        spin_row("spin 2.0", u"2.0"_s);
        spin_row("spin two", u"two"_s);
        spin_row("spin empty", QString());
        spin_row("spin blank", u"  "_s);
        spin_row("spin sign alone", u"-"_s);
        spin_row("spin two signs", u"+-1"_s);
        spin_row("spin blank inside", u"1 2"_s);
        spin_row("spin blank after sign", u"- 1"_s);
        // Unicode gives superscript two a digit value but does not class it as a decimal digit, so
        // it is refused while the full-width 2 is accepted.
        spin_row("spin superscript two", u"\u00B2"_s);
        // An md run leaves out the convergence level, but the spin is still passed and therefore
        // still checked.
        QTest::newRow("spin is checked in an md run too")
            << changed([](auto &s) { s.task = u"md"_s, s.spin = u"2.0"_s; })
            << CommandEnd::SpinNotWhole;
        // The custom text is a lone double quote, which could not be split either; the spin must
        // be reported.
        QTest::newRow("spin is checked before custom parameters")
            << changed([](auto &s) { s.spin = u"x"_s, s.custom_params = u"\""_s; })
            << CommandEnd::SpinNotWhole;

        QTest::newRow("unclosed quote")
            << changed([](auto &s) { s.custom_params = u"--cycles \"100"_s; })
            << CommandEnd::CustomNotSplittable;
        QTest::newRow("apostrophe") << changed([](auto &s) { s.custom_params = u"--name it's"_s; })
                                    << CommandEnd::CustomNotSplittable;
        QTest::newRow("final backslash")
            << changed([](auto &s) { s.custom_params = u"--cycles\\"_s; })
            << CommandEnd::CustomNotSplittable;
    }

    void stops_where_the_settings_are_refused()
    {
        QFETCH(XtbSettings, settings);
        QFETCH(CommandEnd, end);
        // Compares the reason alone; what the arguments hold after a refusal is not laid down
        // here.
        QCOMPARE(build_xtb_command(settings).end, end);
    }
};

VELQUIN_TEST(TestXtbCommand)
#include "test_xtb_command.moc"
