#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class TMatrixCommand;
struct MatrixOption;
namespace ViewCanvas {
class NumberTexts;
}

// The ports of the matrix. Inputs and outputs are numbered from 1.
struct TMatrixPut {
    int number = 0;
    QString portName;
};

struct TMatrixInput : TMatrixPut {};

struct TMatrixOutput : TMatrixPut {
    // Routes as the switcher last reported them; null means closed.
    const TMatrixInput *currentAudio = nullptr;
    const TMatrixInput *currentVideo = nullptr;
    // Changes held for sending; equal to the current route means "close it".
    const TMatrixInput *pendingAudio = nullptr;
    const TMatrixInput *pendingVideo = nullptr;
};

using VectorInput = std::vector<std::unique_ptr<TMatrixInput>>;
using VectorOutput = std::vector<std::unique_ptr<TMatrixOutput>>;

struct TMatrixStruct {
    VectorInput inputs;   // inputs[i]->number == i + 1
    VectorOutput outputs; // outputs[i]->number == i + 1
};

// Layout cache of the line views, refreshed by every line-view hit test.
struct LineGeometry {
    int rowsPerInputColumn = 0;
    int rowsPerOutputColumn = 0;
    int audioBlockX = 0;
    int outputColumnX = 0;
    int leftMargin = 16;
    int topMargin = 38;
};

// A box of the line view: kind, block and number; kind 0, number -1 for none.
struct LineHit {
    int kind = 0;
    int block = 0;
    int number = -1;
};

// What the model needs of the window that shows it.
class ViewHost {
public:
    // Who changed what the views show: the operator, whose change should show
    // at once, or a switcher reply, which often comes with many more.
    enum class Change { Operator, Reply };

    virtual ~ViewHost() = default;
    // Schedules a repaint of the paint box with this object name.
    virtual void invalidatePaintBox(const QString &objectName) = 0;
    // Schedules a repaint of the three view boxes, pbCrossPoints, pbLineView
    // and pbLineWithGroup in this order; by default one by one by name. A
    // host may gather the requests of a burst of replies into one repaint.
    virtual void invalidateViews(Change change);
    // Sets the caption of the control with this object name; false when there is none.
    virtual bool setControlCaption(const QString &objectName, const QString &caption) = 0;
};

// The switching model: the switcher's routing per output as last reported,
// the changes held for sending, and the three views that paint it.
class TControlModule {
public:
    TControlModule();
    ~TControlModule();

    void attach(ViewHost *host, TMatrixCommand *command)
    {
        this->host = host;
        this->command = command;
    }

    void Setup(const MatrixOption *option);
    void SetViewSize(int width, int height);

    // What a paint of a line view draws: what changes only with the layout
    // (frames, boxes, numbers, headings), the route lines over it (those one
    // pixel wide, those wider), or all. The cross-point view is always
    // painted whole.
    enum ViewLayer {
        StaticLayer = 1,
        ThinRouteLayer = 2,
        WideRouteLayer = 4,
        RouteLayer = ThinRouteLayer | WideRouteLayer,
        AllLayers = StaticLayer | RouteLayer
    };

    // The paint boxes' handlers call these; they dispatch on activeView. A
    // paint draws only what can show in `area` (box coordinates), by default
    // the part the painter is clipped to.
    void Paint(QPainter *canvas, int horizontalPosition, int verticalPosition, int layers = AllLayers,
               const QRect &area = QRect());
    void MouseDown(int x, int y, int horizontalPosition, int verticalPosition);
    void MouseMove(int x, int y, int horizontalPosition, int verticalPosition);
    void MouseUp(int x, int y, int horizontalPosition, int verticalPosition);

    // Pending changes.
    void Select(int input, int output, int signal);
    void Commit();
    void DiscardPending();

    // Event operations: the switcher's reports.
    void RouteVideo(int input, int output);
    void RouteAudio(int input, int output);
    void RouteAV(int input, int output);
    void CloseVideo(int output);
    void CloseAudio(int output);
    void CloseAV(int output);
    void RouteVideoToAll(int input);
    void RouteAudioToAll(int input);
    void RouteAVToAll(int input);
    void ThroughVideo();
    void ThroughAudio();
    void ThroughAV();
    void CloseAllVideo();
    void CloseAllAudio();
    void CloseAllAV();
    void ShowPresetName(int index, const QString &name);
    void RequestPresetName(int index);
    void PresetSaved(int index);
    void PresetRecalled(int index);

    // Asks the host to repaint the views; every change of a route or a
    // pending change ends with it.
    void RepaintViews(ViewHost::Change change = ViewHost::Change::Operator);
    // Counts the changes of routes and pending changes, so that a view can
    // tell whether what it drew is still current.
    quint64 routesRevision() const { return revision; }

    // Cross-point view (cross_point_view.cpp).
    void PaintCrossPoint(QPainter *canvas, int horizontalPosition, int verticalPosition);
    void MouseDownCrossPoint(int x, int y, int horizontalPosition, int verticalPosition);

    // Line view (line_view.cpp).
    void PaintLineView(QPainter *canvas, int horizontalPosition, int verticalPosition, int layers = AllLayers,
                       const QRect &area = QRect());
    // Sets lineViewControls' outputs for scroll position h, as a paint does.
    void PlaceLineViewControls(int horizontalPosition);
    void MouseDownLineView(int x, int y, int horizontalPosition, int verticalPosition);
    void MouseMoveLineView(int x, int y, int horizontalPosition, int verticalPosition);
    void MouseUpLineView(int x, int y, int horizontalPosition, int verticalPosition);
    // The box at (x, y) of the line view's paint box; refreshes lineGeometry.
    LineHit HitTest(int x, int y);
    // Where a route line meets the box of a hit: dragAnchor for a drag from it.
    QPoint AnchorOf(const LineHit &hit) const;

    // The page controls a line view reads and places. The page fills in the
    // first five before calling Paint or MouseUp and applies the rest after a
    // paint; the model itself holds no widgets. Positions are in the scroll
    // box's visible coordinates.
    struct ViewControls {
        int scrollBoxWidth = 0;
        int scrollBoxHeight = 0;
        int followBoxWidth = 17;
        int followBoxHeight = 17;
        bool followTicked = false;
        QPoint followBoxAt;
        bool followBoxShown = false;
        QPoint recycleBinAt;
        int paintBoxWidth = 0;
        int paintBoxHeight = 0;
    };
    ViewControls lineViewControls;

    // Grouped line view (group_line_view.cpp); display only.
    void PaintGroupLineView(QPainter *canvas, int horizontalPosition, int verticalPosition,
                            int layers = AllLayers, const QRect &area = QRect());
    // Sets groupViewControls' outputs for scroll position (h, v), as a paint does.
    void PlaceGroupViewControls(int horizontalPosition, int verticalPosition);
    ViewControls groupViewControls;

    LineGeometry lineGeometry;
    int viewWidth = 0;
    int viewHeight = 0;
    QPainter *canvas = nullptr;
    const MatrixOption *option = nullptr;
    QPoint dragAnchor;
    QPoint dragEnd{-1, -1};
    TMatrixStruct matrix;
    LineHit dragSource;
    bool immediateChanges = false;
    int crossPointSignal = 0; // 0 video, 1 audio, 2 AV
    int activeView = 0;       // 1 line view, 2 cross-point view, 3 grouped line view

private:
    // The port with this 1-based number, or null when there is none.
    TMatrixInput *inputAt(int number) const;
    TMatrixOutput *outputAt(int number) const;
    int inputCount() const { return static_cast<int>(matrix.inputs.size()); }
    int outputCount() const { return static_cast<int>(matrix.outputs.size()); }
    int signalKind() const;

    ViewHost *host = nullptr;
    TMatrixCommand *command = nullptr;
    quint64 revision = 0;
    // The views' port numbers, laid out once.
    std::unique_ptr<ViewCanvas::NumberTexts> numberTexts;
};
