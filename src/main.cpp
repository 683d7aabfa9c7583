#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("Orvane Gateway Finder"),
                             QStringLiteral("This program will help you find the IP address of one or "
                                            "more Orvane Gateways on a network."));
    return 0;
}
