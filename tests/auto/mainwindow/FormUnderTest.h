#pragma once

#include "forms/main_window.h"
#include "painter/FillSettings.h"
#include "testutil/Sandbox.h"

#include <QImage>
#include <QSize>

#include <memory>

// A main window whose program folder is a sandbox, shown maximized the way
// the program shows it.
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

// The picture the main window should show for fill: painted and framed over
// picture, the corner kinds spread over outer.
QImage ExpectedPicture(const TFillSettings &fill, QSize picture, QSize outer);
// The picture that form should show now for fill, at the size of its Image1
// and of its outer frame.
QImage ExpectedPicture(const TFillSettings &fill, const TForm1 &form);
// The fill a window's TopColor, BottomColor and Orientation fields hold.
template <typename Window>
TFillSettings FillOf(const Window &window)
{
    return TFillSettings{window.TopColor, window.BottomColor, window.Orientation};
}
