// Qt's side: the same 1,000 controls (QLabel and QPushButton in turn) written into a Qt Designer .ui file,
// then, timed, the file loaded with QUiLoader and the window shown until exposed.
// Prints "load_and_show milliseconds".
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QUiLoader>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int control_count = 1000;
constexpr int columns = 25;

bool write_ui(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Declared after the file, so it is destroyed first and its buffered text is flushed while the
    // file is still open.
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Benchmark</class>\n"
        << " <widget class=\"QWidget\" name=\"Benchmark\">\n"
        << "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>1200</width><height>900</height></rect>"
        << "</property>\n  <property name=\"windowTitle\"><string>Benchmark</string></property>\n";
    // Uses the same grid and the same alternation as the toolkit's benchmark, so both sides load
    // equal windows. Item 57 is a QPushButton in column 7, row 2, at 336, 44.
    for (int i = 0; i < control_count; ++i) {
        const char* type = i % 2 == 0 ? "QLabel" : "QPushButton";
        out << "  <widget class=\"" << type << "\" name=\"item" << i << "\">\n"
            << "   <property name=\"geometry\"><rect><x>" << (i % columns) * 48 << "</x><y>" << (i / columns) * 22
            << "</y><width>46</width><height>20</height></rect></property>\n"
            << "   <property name=\"text\"><string>Item " << i << "</string></property>\n  </widget>\n";
    }
    out << " </widget>\n <resources/>\n <connections/>\n</ui>\n";
    return true;
}

double load_and_show(const QString& path) {
    auto start = Clock::now();
    QUiLoader loader;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    // Loaded without a parent, so the window belongs to this function, which deletes it after the
    // measurement.
    QWidget* window = loader.load(&file);
    file.close();
    if (!window) return -1;
    window->show();
    // The native window handle can be null at first, so it is tested before it is asked about
    // exposure. The limit of 1000 passes keeps an unexposed window from blocking the run.
    for (int i = 0; i < 1000 && !(window->windowHandle() && window->windowHandle()->isExposed()); ++i)
        QApplication::processEvents();
    // repaint() paints at once, where update() would only queue a paint; the pass after it handles
    // what is still pending inside the measured time.
    window->repaint();
    QApplication::processEvents();
    double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    delete window;
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to exist before any widget is made, the ones QUiLoader creates included.
    QApplication application(argc, argv);
    QString path = QDir(argc > 1 ? argv[1] : QDir::tempPath())
                       .filePath(QString("window_load_bench_%1.ui").arg(QApplication::applicationPid()));
    if (!write_ui(path)) return 1;
    double elapsed = load_and_show(path);
    // Comes before the check of the result, so the file is gone after a failed load too.
    QFile::remove(path);
    if (elapsed < 0) return 1;
    std::printf("load_and_show %.1f\n", elapsed);
    return 0;
}
