#include "Unit2.h"

#include "ui_Unit2.h"

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
}

TAboutBox::~TAboutBox() = default;
