#include "support/registered_test.h"

#include <QMap>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

QMap<QByteArray, registered_test::Run> &tests()
{
    static QMap<QByteArray, registered_test::Run> registered;
    return registered;
}

} // namespace

bool registered_test::add(const char *source, Run run)
{
    QByteArray name(source);
    name = name.mid(qMax(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    name.truncate(name.lastIndexOf('.'));
    tests().insert(name, run);
    return true;
}

// `runner NAME [Qt Test options]` runs the test class registered as NAME, as its own program
// would; `runner` alone lists the names.
int main(int argc, char *argv[])
{
    if (argc < 2 || !tests().contains(argv[1])) {
        if (argc >= 2)
            std::fprintf(stderr, "no test named %s; the tests are:\n", argv[1]);
        for (const QByteArray &name : tests().keys())
            std::fprintf(stderr, "%s\n", name.constData());
        return 2;
    }
    const registered_test::Run run = tests().value(argv[1]);
    // The test sees its own name as the program's, and only the options after it.
    std::vector<char *> args{argv[1]};
    args.insert(args.end(), argv + 2, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    // As QTEST_MAIN sets up: fonts measured at 96 dpi whatever the screen says.
    TestApplication application(count, args.data());
    application.setAttribute(Qt::AA_Use96Dpi, true);
    return run(count, args.data());
}
