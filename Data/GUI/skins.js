// Velmora's skin: the colours, widths, fonts and images of the plan and of the
// in-engine interface. The application sets `skin` (the chosen skin), `product` (the
// edition) and `platformName`, and offers print(text) for the log and pt(points) for
// sizes in screen pixels. Every function below is read once per load, in the order the
// application asks for them; a colour is [red, green, blue, alpha] from 0 to 1.
//
// The default skin is a light drafting-table look: warm paper, graphite walls and a
// calm blue accent for what is selected.

var desktop = platformName === "Linux";

function rgba(r, g, b, a) {
    return [r / 255, g / 255, b / 255, a];
}

var palette = {
    accent: rgba(41, 128, 186, 1),
    accentDark: rgba(26, 92, 140, 1),
    invalid: rgba(217, 64, 56, 1),
    graphite: rgba(44, 46, 51, 1),
    slate: rgba(89, 97, 107, 1),
    mist: rgba(158, 163, 171, 1),
    paper: rgba(248, 247, 244, 1),
    floor: rgba(244, 239, 229, 1),
    amber: rgba(235, 140, 33, 1),
    white: rgba(255, 255, 255, 1)
};

// The other skins of the edition change the palette only; their images are the default
// skin's (the look-up falls back to TervaneDefault/).
// "TervaneThemeMilli": millimetre paper, a faint green-grey grid and a teal accent.
// "TervaneThemeBluePrint": white lines on a deep blue sheet.
var blueprint = skin === "TervaneThemeBluePrint";
if (skin === "TervaneThemeMilli") {
    palette.accent = rgba(22, 133, 122, 1);
    palette.accentDark = rgba(14, 96, 88, 1);
    palette.paper = rgba(250, 251, 246, 1);
    palette.floor = rgba(239, 243, 233, 1);
} else if (blueprint) {
    palette.accent = rgba(255, 214, 92, 1);
    palette.accentDark = rgba(214, 168, 40, 1);
    palette.graphite = rgba(240, 246, 255, 1);
    palette.slate = rgba(200, 216, 240, 1);
    palette.mist = rgba(120, 150, 196, 1);
    palette.paper = rgba(22, 58, 112, 1);
    palette.floor = rgba(34, 76, 138, 1);
}
var gridTint = blueprint ? [200, 220, 255] : skin === "TervaneThemeMilli" ? [110, 150, 120] : [120, 132, 148];
function gridColor(alpha) { return rgba(gridTint[0], gridTint[1], gridTint[2], alpha); }

print("skin " + skin + " of " + product + " on " + platformName);

// ---- Highlights ----
function accentuationColor() { return palette.accent; }
function accentuationAlphaColor() { return rgba(41, 128, 186, 0.3); }
function invalidColor() { return palette.invalid; }

// ---- Dimensions: the measured lengths drawn along walls ----
function dimensionLineColor() { return palette.slate; }
function dimensionLineSelectedColor() { return palette.accent; }
function dimensionFrameColor() { return rgba(255, 255, 255, 0.92); }
function dimensionFrameBorderColor() { return palette.mist; }
function dimensionFrameSelectedColor() { return palette.accent; }
function dimensionFrameBorderSelectedColor() { return palette.accentDark; }
function dimensionTextColor() { return palette.graphite; }
function dimensionTextSelectedColor() { return palette.white; }
function dimensionEditIcon() { return "dimension_edit.png"; }

// ---- Distances: the gaps shown while an object moves ----
function distanceLineColor() { return palette.amber; }
function distanceFrameColor() { return rgba(255, 248, 235, 0.95); }
function distanceTextColor() { return rgba(133, 72, 8, 1); }

// ---- Walls ----
function wallStrokeColor() { return palette.graphite; }
function wallBelowStrokeColor() { return palette.mist; }
function wallStrokeWidth() { return pt(2); }
function wallStrokeSelectedWidth() { return pt(4); }
function wallFillWithHatching() { return false; }
function wallFillColor() { return blueprint ? rgba(232, 240, 252, 1) : rgba(70, 74, 82, 1); }
function wallBelowFillColor() { return rgba(205, 208, 212, 0.6); }
function wallFillInvalidColor() { return rgba(217, 64, 56, 0.8); }

// ---- Rooms ----
function roomNameColor() { return palette.slate; }
function roomFillColor() { return palette.floor; }
function roomBelowFillColor() { return rgba(235, 235, 235, 0.5); }
function roomFillInvalidColor() { return rgba(242, 190, 184, 1); }

// ---- Objects seen from above ----
function objectTopViewColor() { return palette.slate; }
function objectTopViewLineWidth() { return pt(1.5); }
function objectBayTopViewColor() { return palette.accent; }
function objectBayTopViewLineWidth() { return pt(2); }
function snapLineColor() { return rgba(214, 51, 132, 1); }

// ---- Ground, font and plan background ----
function groundMaterial() { return "ground_herbe_2.mat"; }
function guiFont() { return "DejaVuSans"; }
function view2DBackgroundImage() { return "plan_background.png"; }
function view2DBackgroundRepeatImage() { return true; }
function view2DBackgroundColor() { return palette.paper; }

// ---- Grid, from the finest division to the coarsest ----
function gridDivision_0() { return gridColor(0.10); }
function gridDivision_1() { return gridColor(0.18); }
function gridDivision_2() { return gridColor(0.30); }
function gridDivision_3() { return gridColor(0.45); }

// ---- Interface ----
function thumbnailRatio() { return 4 / 3; }
function guiBarHeight() { return desktop ? pt(72) : pt(56); }
function guiMenuIconMargin() { return pt(12); }
