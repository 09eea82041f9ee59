#pragma once
// A Catmull-Rom curve through a list of points, sampled into a polyline so that a tween can move
// along it at constant speed.
//
//   CatmullRomPath path({{0, 0, 0}, {100, 80, 0}, {200, 0, 0}}, 10);  // 10 samples a segment
//   Vec3 half = path.Evaluate(0.5f);   // halfway along the length
//
// The curve passes through every point; the ends are shaped as if the path went on straight.
#include <vector>

#include "engine/core/math.h"

namespace eng {

class CatmullRomPath {
  public:
    CatmullRomPath() = default;
    // subdivisions < 1 counts as 1 (straight lines between the points).
    explicit CatmullRomPath(std::vector<Vec3> points, int subdivisions = 10);

    // Point at a fraction 0..1 of the path's length (clamped). An empty path gives (0,0,0).
    Vec3 Evaluate(float fraction) const;
    float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    bool Empty() const { return samples_.empty(); }
    const std::vector<Vec3>& Points() const { return points_; }
    // The polyline: (points - 1) * subdivisions + 1 samples, the points among them.
    const std::vector<Vec3>& Samples() const { return samples_; }

    // Uniform Catmull-Rom between p1 (t = 0) and p2 (t = 1).
    static Vec3 Point(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

  private:
    std::vector<Vec3> points_;
    std::vector<Vec3> samples_;
    std::vector<float> lengths_;  // length of the polyline up to each sample
};

}  // namespace eng
