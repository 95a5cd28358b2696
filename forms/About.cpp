#include "forms/About.h"

#include "forms/ProgramIcon.h"
#include "widgets/Placement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

TAboutBox *AboutBox = nullptr;

namespace {

const QString ContactLine = QStringLiteral("corvel@example.org");

// A panel whose outer bevel is lowered and whose inner bevel is raised.
class BevelPanel : public QFrame {
    Q_OBJECT

public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        drawBevel(painter, rect(), dark, light);
        drawBevel(painter, rect().adjusted(1, 1, -1, -1), light, dark);
    }

private:
    // Top and left edges in topLeft, bottom and right edges in bottomRight.
    static void drawBevel(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
    {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
};

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &bounds)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(bounds);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(ClientSize);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    Panel1 = new BevelPanel(this);
    Panel1->setGeometry(8, 8, 281, 113);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QPixmap::fromImage(ProgramIconImage()));

    ProductName = makeLabel(Panel1, QStringLiteral("Corvel"), QRect(80, 16, 190, 13));
    OwnerLine = makeLabel(Panel1, QStringLiteral("Владелец: разработчики Corvel"), QRect(8, 72, 200, 13));
    Label1 = makeLabel(Panel1, ContactLine, QRect(8, 88, 124, 13));
    // The grey copy one pixel to the right, drawn over the first without a
    // background of its own, gives the contact line its engraved look.
    Label2 = makeLabel(Panel1, ContactLine, QRect(9, 88, 124, 13));
    QPalette grey = Label2->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    Label2->setPalette(grey);
    Label2->raise();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(103, 124, 75, 25);
    OKButton->setDefault(true);
    OKButton->setFocus();
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // The box has no cancel button: Esc leaves it open.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "About.moc"
