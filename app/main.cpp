#include <QApplication>
#include <QLabel>

// Placeholder until the main window lands.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Vizozeda");
    QLabel placeholder("Vizozeda: главное окно ещё не готово.");
    placeholder.show();
    return app.exec();
}
