// A sheet over a model view, made smaller by dragging its corner: what it no longer covers shows
// the view's picture again on the screen, not the sheet's old pixels.

#include "tests/views/portal_view_fixture.h"

#include "model/sheet_ids.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>

namespace shell_test {
namespace {

class UncoveredView : public PortalViewTest {
protected:
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            run_pending_messages(frame_hwnd, frame_accel, mdi_client_hwnd);
        }
    }
    // What the screen shows of a widget: its part of the top-level window's surface.
    static QImage on_screen(QWidget* w)
    {
        QWidget* top = w->window();
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage();
        return shown.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST_F(UncoveredView, ASheetShrunkOverAViewLeavesNoOldPixelsOnIt)
{
    open_grid_window(sheet_joints, 0, 0, -1, -1);
    settle();
    HWND sheet = active_mdi_child();
    ASSERT_EQ(class_of(sheet), "Grid Window");
    QWidget* frame = live_window(sheet)->outer;
    QWidget* surface = window_widget(GetDlgItem(view, view_surface_id));
    ASSERT_NE(surface, nullptr);
    auto place_on_surface = [&] { return QRect(surface->mapFromGlobal(frame->mapToGlobal(QPoint(0, 0))), frame->size()); };
    const QRect covered = place_on_surface();
    auto mouse = [&](QEvent::Type type, QPoint global, Qt::MouseButtons held) {
        const QPointF at = QPointF(frame->mapFromGlobal(global));
        QMouseEvent e(type, at, at, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(frame, &e);
        settle();
    };
    const QPoint corner = frame->mapToGlobal(QPoint(frame->width() - 2, frame->height() - 2));
    mouse(QEvent::MouseMove, corner, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton);
    for (int step = 1; step <= 8; ++step)
        mouse(QEvent::MouseMove, corner - QPoint(10, 6) * step, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, corner - QPoint(80, 48), Qt::NoButton);
    ASSERT_LT(frame->width(), covered.width()) << "the drag made the sheet smaller";
    // The view's part that the sheet covered before and no longer covers: as the view draws it.
    const QImage picture = render_window(GetDlgItem(view, view_surface_id)).convertToFormat(QImage::Format_RGB32);
    const QImage shown = on_screen(surface);
    const QRegion uncovered = QRegion(covered) - QRegion(place_on_surface());
    int stale = 0;
    for (const QRect& r : uncovered)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (QRect(QPoint(0, 0), shown.size()).contains(x, y) && shown.pixel(x, y) != picture.pixel(x, y))
                    ++stale;
    EXPECT_EQ(stale, 0) << "pixels of the sheet left on the view";
}

} // namespace shell_test
