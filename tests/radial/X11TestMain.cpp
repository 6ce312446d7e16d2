// Entry point of the ring window's tests on the test X server: the toolkit runs on the xcb
// platform against QUORBI_TEST_DISPLAY (offscreen when it is missing, where every test then
// skips or, under scripts/test, fails), with HOME and the XDG folders in a temporary folder.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", root.constData(), 1);
    const char* display = getenv("QUORBI_TEST_DISPLAY");
    if (display && *display) {
        setenv("DISPLAY", display, 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorbi"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
