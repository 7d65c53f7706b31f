#pragma once

// The winding as it is built on a stack of rings: the rings' size from the core data, the
// layers of wire through the hole, the turn length of each layer, the finished size and the
// cooling surface of the wound stack. Pure functions of plain numbers.
//
// The ring is taken as a ring of rectangular section with the core's Ae, An and le:
//   ID = √(4·An/π), OD = 2·le/π − ID, h = 2·Ae/(OD − ID), H = n·h, w = (OD − ID)/2.
// The W = N·s wires (turns × strands) of diameter d lie in layers round the hole; layer k
// (k = 0, 1, …) holds c_k = ⌊π·(ID − (2k+1)·d)/d⌋ wires, the wires' centres on a circle of
// diameter ID − (2k+1)·d. The layers are the fewest whose c_k add up to W, each full but the
// last. A turn of layer k is 2·(w + H) + 2π·(k + ½)·d long.

#include <cstdint>

namespace zelva {

// Layers that no winding goes past: a winding that needs more (a wire thousands of times
// thinner than the hole and as many wires) is not calculated.
inline constexpr std::int32_t kMostLayers = 100000;

struct StackInput {
    double coreArea = 0;      // Ae of one ring, mm²
    double windowArea = 0;    // An, mm²
    double pathLength = 0;    // le, mm
    std::int32_t rings = 1;   // n
    double turns = 0;         // N
    double strands = 0;       // s, wires side by side in a turn
    double wireDiameter = 0;  // d, mm
};

enum class StackStatus {
    Fits,        // every wire has its place; all figures are set
    DoesNotFit,  // a needed layer has room for no wire (c_k < 1)
    Degenerate,  // the rings or the winding cannot be built from these numbers (see WindStack)
};

struct WoundStack {
    StackStatus status = StackStatus::Degenerate;
    // The bare stack, mm. Set whatever the status (NaN or infinite where the core data is).
    double innerDiameter = 0;  // ID
    double outerDiameter = 0;  // OD
    double ringHeight = 0;     // h, one ring
    double stackHeight = 0;    // H = n·h
    double width = 0;          // w = (OD − ID)/2, radial
    // The winding. When the status is not Fits: layers and lastLayerWires 0, the rest NaN.
    std::int32_t layers = 0;
    double lastLayerWires = 0;         // wires in the outermost layer (the others are full)
    double wireLength = 0;             // one strand, mm: Σ wires of layer k × turn of k / s
    double finishedOuterDiameter = 0;  // OD_w = OD + 2·layers·d, mm
    double finishedInnerDiameter = 0;  // ID_w = ID − 2·layers·d, never below 0, mm
    double finishedHeight = 0;         // H_w = H + 2·layers·d, mm
    double coolingSurface = 0;  // S = π·(OD_w + ID_w)·H_w + (π/2)·(OD_w² − ID_w²), cm²
};

// The stack wound with N·s wires of diameter d.
//
// - Fits: W = 0 (no turns or no strands) gives 0 layers, a wire length of 0 and the bare
//   stack's size and surface. Where the last layer closes the hole (its wires' centre circle
//   narrower than a wire) the finished inner diameter is 0, not a negative figure.
// - DoesNotFit: the layers that have room for a wire (at most ID/(2d) of them) hold fewer than
//   W wires.
// - Degenerate: the core data gives no ring (ID, OD − ID, h or H not a positive finite figure,
//   fewer than 1 ring), d is not a positive finite figure, N, s or W is negative, infinite or
//   not a number, or the winding needs more than kMostLayers layers.
// Never loops more than kMostLayers times; never throws.
WoundStack WindStack(const StackInput& input);

// The winding of the simpler estimate that the specified model uses: a turn of √A·5.6 mm for
// the stack's cross-section A (mm²) and the cooling surface turn·(ID + turn/6)·π/100 (cm²),
// ID = √(4·An/π).
struct EstimatedWinding {
    double wireLength = 0;      // one strand, mm
    double coolingSurface = 0;  // cm²
};
EstimatedWinding EstimateWinding(double stackArea, double windowArea, double turns);

}  // namespace zelva
