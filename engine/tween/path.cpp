/*
 * Turns control points into a polyline once, at construction, and afterwards finds positions by
 * distance travelled. The constructor fills the samples and, at matching indices, their running
 * distances, so a query needs one binary search and one blend between two neighbours. Both lists
 * stay empty for an empty input, and queries test for that first.
 */
#include "engine/tween/path.h"

#include <algorithm>

namespace eng {

namespace {
float Distance(Vec3 a, Vec3 b) {
    Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
}  // namespace

Vec3 CatmullRomPath::Point(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int subdivisions)
    : points_(std::move(points)) {
    const size_t n = points_.size();
    if (n == 0) return;
    const int sub = std::max(1, subdivisions);
    samples_.reserve((n - 1) * static_cast<size_t>(sub) + 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3 p1 = points_[i], p2 = points_[i + 1];
        // Missing neighbours at the ends are mirrored, so the curve leaves and arrives straight.
        const Vec3 p0 = i > 0 ? points_[i - 1] : p1 * 2 - p2;
        const Vec3 p3 = i + 2 < n ? points_[i + 2] : p2 * 2 - p1;
        samples_.push_back(p1);
        for (int s = 1; s < sub; ++s) {
            samples_.push_back(
                Point(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(sub)));
        }
    }
    // The loop adds only the start of each segment, so the final point goes in here; a single
    // point gives one sample of length 0.
    samples_.push_back(points_.back());
    lengths_.resize(samples_.size());
    lengths_[0] = 0;
    for (size_t i = 1; i < samples_.size(); ++i) {
        lengths_[i] = lengths_[i - 1] + Distance(samples_[i - 1], samples_[i]);
    }
}

Vec3 CatmullRomPath::Evaluate(float fraction) const {
    if (samples_.empty()) return {};
    const float total = lengths_.back();
    // The negated test also sends NaN to the start.
    if (!(fraction > 0) || total <= 0) return samples_.front();
    if (fraction >= 1) return samples_.back();
    const float d = fraction * total;
    // Searching for the first length strictly above d skips repeated points: with lengths 0, 50,
    // 50, 100 and d = 50, i is 3, not a zero-length step.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    size_t i = static_cast<size_t>(it - lengths_.begin());  // first sample beyond d (>= 1)
    // Rounding can lift d up to the total, and then no sample lies beyond it.
    if (i >= samples_.size()) return samples_.back();
    const float seg = lengths_[i] - lengths_[i - 1];
    const float f = seg > 0 ? (d - lengths_[i - 1]) / seg : 0;
    return Lerp(samples_[i - 1], samples_[i], f);
}

}  // namespace eng
