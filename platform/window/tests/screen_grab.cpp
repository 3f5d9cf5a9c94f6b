// Saves a picture of the whole X screen (or of one window, given its id) to a PNG file: the judge of
// what the desktop shows, independent of the window layer.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen_grab file.png [window-id]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    WId id = argc > 2 ? static_cast<WId>(std::strtoull(argv[2], nullptr, 0)) : 0;
    QPixmap shot = screen->grabWindow(id);
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
