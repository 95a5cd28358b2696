#pragma once

#include "forms/main_window.h"
#include "painter/FillSettings.h"
#include "testutil/Sandbox.h"

#include <QImage>

#include <memory>

// A main window whose program folder is a sandbox, shown maximized the way
// the program shows it. A test starts with QVERIFY(form.sandbox.isValid()).
class FormUnderTest {
public:
    ~FormUnderTest();

    // Builds the window (FormCreate runs) without showing it.
    TForm1 &create();
    // Shows it maximized and waits until it is on screen.
    void show();
    // Shows it and waits for the first picture.
    TForm1 &start();

    TForm1 &operator*() const { return *m_form; }
    TForm1 *operator->() const { return m_form.get(); }

    Sandbox sandbox;

private:
    std::unique_ptr<TForm1> m_form;
};

// The picture that form should show now for fill, at the size of its Image1
// with the corner kinds spread over its outer frame, both in device pixels.
QImage ExpectedPicture(const TFillSettings &fill, const TForm1 &form);
