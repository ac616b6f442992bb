#pragma once

// Robert Penner's easing equations. Each maps the time t elapsed since a transition began to the value
// at that time, given the value b at the beginning, the change c (end minus beginning, may be negative)
// and the duration d (d > 0, in the unit of t). The curves are not clamped: t outside 0 to d continues
// them past their ends.
namespace AKCore {

// The value of easing number method (0 linear, 1 easeInQuad ... 30 easeInOutBounce) with the default
// period, amplitude and overshoot; 0.0 for a number outside 0 to 30.
[[nodiscard]] double getEaseValue(int method, double t, double b, double c, double d);

[[nodiscard]] double linearTween(double t, double b, double c, double d);

[[nodiscard]] double easeInQuad(double t, double b, double c, double d);
[[nodiscard]] double easeOutQuad(double t, double b, double c, double d);
[[nodiscard]] double easeInOutQuad(double t, double b, double c, double d);

[[nodiscard]] double easeInCubic(double t, double b, double c, double d);
[[nodiscard]] double easeOutCubic(double t, double b, double c, double d);
[[nodiscard]] double easeInOutCubic(double t, double b, double c, double d);

[[nodiscard]] double easeInQuart(double t, double b, double c, double d);
[[nodiscard]] double easeOutQuart(double t, double b, double c, double d);
[[nodiscard]] double easeInOutQuart(double t, double b, double c, double d);

[[nodiscard]] double easeInQuint(double t, double b, double c, double d);
[[nodiscard]] double easeOutQuint(double t, double b, double c, double d);
[[nodiscard]] double easeInOutQuint(double t, double b, double c, double d);

[[nodiscard]] double easeInSine(double t, double b, double c, double d);
[[nodiscard]] double easeOutSine(double t, double b, double c, double d);
[[nodiscard]] double easeInOutSine(double t, double b, double c, double d);

// The exponential curves hit b at t = 0 and b + c at t = d exactly, not b + c / 1024.
[[nodiscard]] double easeInExpo(double t, double b, double c, double d);
[[nodiscard]] double easeOutExpo(double t, double b, double c, double d);
[[nodiscard]] double easeInOutExpo(double t, double b, double c, double d);

// Outside t = 0 to d the circular curves take the square root of a negative number: NaN.
[[nodiscard]] double easeInCirc(double t, double b, double c, double d);
[[nodiscard]] double easeOutCirc(double t, double b, double c, double d);
[[nodiscard]] double easeInOutCirc(double t, double b, double c, double d);

// a is the amplitude (0, or anything below |c|, means c), p the period in the unit of t. The period's
// default (0.3 d, 0.45 d for InOut) is chosen by p = -1 for easeInElastic and by p = 0 for the others.
[[nodiscard]] double easeInElastic(double t, double b, double c, double d, double a, double p);
[[nodiscard]] double easeOutElastic(double t, double b, double c, double d, double a, double p);
[[nodiscard]] double easeInOutElastic(double t, double b, double c, double d, double a, double p);

// s is the overshoot; s = -1 chooses the default 1.70158 (about 10 % of c).
[[nodiscard]] double easeInBack(double t, double b, double c, double d, double s);
[[nodiscard]] double easeOutBack(double t, double b, double c, double d, double s);
[[nodiscard]] double easeInOutBack(double t, double b, double c, double d, double s);

[[nodiscard]] double easeInBounce(double t, double b, double c, double d);
[[nodiscard]] double easeOutBounce(double t, double b, double c, double d);
[[nodiscard]] double easeInOutBounce(double t, double b, double c, double d);

} // namespace AKCore
