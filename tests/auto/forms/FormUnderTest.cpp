/*
 * Owns one main window for a test and points the global Form1 at it until destruction; create must
 * run before show, as start does.
 */
#include "FormUnderTest.h"

#include "widgets/Image.h"
#include "testutil/ExpectedPicture.h"

#include <QTest>

FormUnderTest::~FormUnderTest()
{
    m_form.reset();
    Form1 = nullptr;
}

TForm1 &FormUnderTest::create()
{
    m_form = std::make_unique<TForm1>();
    Form1 = m_form.get();
    return *m_form;
}

void FormUnderTest::show()
{
    m_form->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

TForm1 &FormUnderTest::start()
{
    create();
    show();
    // QTRY_VERIFY returns without a value on failure, so it needs a void lambda here.
    [&] { QTRY_VERIFY(m_form->Image1->HasPicture()); }();
    return *m_form;
}

QImage ExpectedPicture(const TFillSettings &fill, const TForm1 &form)
{
    return ExpectedPicture(fill, form.Image1->PictureSize(), form.frameGeometry().size() * form.devicePixelRatioF());
}
