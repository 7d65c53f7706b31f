/*
 * Builds the bare ring from Ae, An and le, then lays the turns × strands wires through the hole,
 * layer by layer, to get the wire length, the finished size and the cooling surface. A failed
 * check hands the stack to Unwound, which keeps the bare-ring figures and blanks the winding's.
 * EstimateWinding is a separate, cruder estimate that does not use the layers.
 */
#include "calc/wound_stack.h"

#include <cmath>
#include <limits>

namespace zelva {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool PositiveFinite(double x) {
    return x > 0 && std::isfinite(x);
}
bool NonNegativeFinite(double x) {
    return x >= 0 && std::isfinite(x);
}

// The winding's figures of a stack that is not wound.
WoundStack Unwound(WoundStack stack, StackStatus status) {
    stack.status = status;
    stack.layers = 0;
    stack.lastLayerWires = 0;
    stack.wireLength = kNaN;
    stack.finishedOuterDiameter = kNaN;
    stack.finishedInnerDiameter = kNaN;
    stack.finishedHeight = kNaN;
    stack.coolingSurface = kNaN;
    return stack;
}

}  // namespace

WoundStack WindStack(const StackInput& in) {
    WoundStack stack;
    // The window is taken as a circle, An = π·ID²/4; for example An = 78.54 mm² gives ID = 10 mm.
    const double id = std::sqrt(4.0 * in.windowArea / kPi);
    // The path runs round the mean circle, le = π·(ID + OD)/2; le = 47.12 mm with ID = 10 gives OD
    // = 20 mm.
    const double od = 2.0 * in.pathLength / kPi - id;
    stack.innerDiameter = id;
    stack.outerDiameter = od;
    // The ring's rectangular section is h × (OD − ID)/2 = Ae; Ae = 50 mm² with OD − ID = 10 gives
    // h = 10 mm.
    stack.ringHeight = 2.0 * in.coreArea / (od - id);
    stack.stackHeight = static_cast<double>(in.rings) * stack.ringHeight;
    stack.width = (od - id) / 2.0;

    const double d = in.wireDiameter;
    const double wires = in.turns * in.strands;
    // The bare-stack figures are set before this check, so a degenerate stack still reports them,
    // as NaN or infinite where the core data is.
    if (!PositiveFinite(id) || !PositiveFinite(stack.width) || !PositiveFinite(stack.ringHeight) ||
        in.rings < 1 || !PositiveFinite(stack.stackHeight) || !PositiveFinite(d) ||
        !NonNegativeFinite(in.turns) || !NonNegativeFinite(in.strands) ||
        !NonNegativeFinite(wires)) {
        return Unwound(stack, StackStatus::Degenerate);
    }
    // No layer beyond the hole's capacity, π·ID²/(4·d²) wires at most, is worth a loop.
    if (wires > kPi * id * id / (4.0 * d * d)) return Unwound(stack, StackStatus::DoesNotFit);

    // Layer by layer, inside out: the wires still to lay and Σ wires × turn length.
    const double straight = 2.0 * (stack.width + stack.stackHeight);
    double left = wires;
    double length = 0;
    double last = 0;
    std::int32_t layers = 0;
    while (left > 0) {
        if (layers == kMostLayers) return Unwound(stack, StackStatus::Degenerate);
        const double k = static_cast<double>(layers);
        // For ID = 10 and d = 1, layer 0 holds ⌊9π⌋ = 28 wires and layer 1 holds ⌊7π⌋ = 21. The
        // capacity shrinks with each layer.
        const double room = std::floor(kPi * (id - (2.0 * k + 1.0) * d) / d);
        // The negated test also catches NaN. Since the capacity only shrinks, no later layer could
        // hold a wire either.
        if (!(room >= 1.0)) return Unwound(stack, StackStatus::DoesNotFit);
        last = left < room ? left : room;
        left -= last;
        // With w = 5 and H = 10 the straight part is 30 mm, so a layer-0 turn of a 1 mm wire is 30
        // + π ≈ 33.14 mm.
        length += last * (straight + 2.0 * kPi * (k + 0.5) * d);
        ++layers;
    }

    const double build = 2.0 * static_cast<double>(layers) * d;
    const double outer = od + build;
    const double inner = id - build > 0 ? id - build : 0.0;
    const double height = stack.stackHeight + build;
    stack.status = StackStatus::Fits;
    stack.layers = layers;
    stack.lastLayerWires = last;
    // The sum covers every wire of every strand, so dividing by s gives one strand's length. W = 0
    // is answered with 0, so no turns or no strands never divides 0 by 0.
    stack.wireLength = wires > 0 ? length / in.strands : 0.0;
    stack.finishedOuterDiameter = outer;
    stack.finishedInnerDiameter = inner;
    stack.finishedHeight = height;
    stack.coolingSurface =
        (kPi * (outer + inner) * height + kPi / 2.0 * (outer * outer - inner * inner)) / 100.0;
    return stack;
}

EstimatedWinding EstimateWinding(double stackArea, double windowArea, double turns) {
    const double turn = std::sqrt(stackArea) * 5.6;
    const double dw = std::sqrt(windowArea * 4.0 / kPi);
    // The turns scale only the wire length; the surface depends on the stack and the window alone,
    // and dividing by 100 again turns mm² into cm².
    return {turn * turns, turn * (dw + turn / 6.0) * kPi / 100.0};
}

}  // namespace zelva
