// The same in plain Qt Widgets: a window of 1,000 widgets (scroll bars, painted widgets and list widgets in
// turn) made and shown until exposed, then a list widget filled with 10,000 items, whole and one by one.
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Stands for a control drawn by the program itself: each paint event fills the whole widget with
// the palette's window colour.
class Drawn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
    }
};

void show_and_settle(QWidget& window) {
    window.show();
    // The native handle is null until Qt has made the window, hence the test before isExposed. The
    // wait ends after 1,000 rounds even if the window is never exposed.
    for (int i = 0; i < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QApplication::processEvents();
    // Unlike update, repaint draws at once, so the drawing is done before the caller reads the
    // clock.
    window.repaint();
    QApplication::processEvents();
}

double thousand_controls() {
    const int columns = 40;
    auto start = Clock::now();
    {
        QWidget window;
        window.resize(1200, 900);
        window.setWindowTitle("Benchmark");
        QStringList items{"first item", "second item"};
        for (int i = 0; i < 1000; ++i) {
            QWidget* w = nullptr;
            // With three kinds, 1,000 widgets come to 334 scroll bars, 333 drawn widgets and 333
            // lists.
            switch (i % 3) {
                // The window passed as parent owns the widget and deletes it, so nothing here is
                // freed by hand.
                case 0: w = new QScrollBar(Qt::Vertical, &window); break;
                case 1: w = new Drawn(&window); break;
                default: {
                    auto* list = new QListWidget(&window);
                    list->addItems(items);
                    w = list;
                    break;
                }
            }
            // The widgets are added before the window is shown. Qt shows such children with their
            // parent; those added later would each need their own show call.
            w->setGeometry((i % columns) * 30, (i / columns) * 36, 28, 34);
        }
        show_and_settle(window);
        // Read inside the block, before the window's destructor deletes its 1,000 children, so the
        // teardown isn't timed.
        double elapsed = ms_since(start);
        return elapsed;
    }
}

double fill_list(const QStringList& items, bool one_by_one) {
    QWidget window;
    window.resize(400, 600);
    auto* list = new QListWidget(&window);
    list->setGeometry(10, 10, 300, 500);
    show_and_settle(window);
    // The empty list is already on screen here, so what is timed is the adding of items and the
    // repaint.
    auto start = Clock::now();
    if (one_by_one) {
        for (const QString& s : items) list->addItem(s);
    } else {
        list->addItems(items);
    }
    window.repaint();
    QApplication::processEvents();
    double elapsed = ms_since(start);
    if (list->count() != items.size()) std::fprintf(stderr, "list not filled\n");
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList items;
    for (int i = 0; i < 10000; ++i) items << QString("Item number %1").arg(i);
    // A first pass whose time is dropped, so that the measured one doesn't pay for loading fonts
    // and styles.
    thousand_controls();
    std::printf("window_1000_controls %.1f\n", thousand_controls());
    fill_list(items, false);
    std::printf("list_10000_whole %.1f\n", fill_list(items, false));
    std::printf("list_10000_one_by_one %.1f\n", fill_list(items, true));
    return 0;
}
