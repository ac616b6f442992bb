/*
 * Computes where an animated quantity stands at a given moment of a transition, with plain
 * functions that share no state and can be called in any order. getEaseValue turns a curve number
 * into a call, and AKMoveTask goes through it once each for left, top, width and height. The
 * curves shape the elapsed fraction of d, scale the result by c and add b. With default settings
 * an Out curve is its In curve turned round in both time and value. The InOut curves treat the two
 * halves separately or as one wave, and pass b + c / 2 at t = d / 2.
 */
#include "controls/AKEasing.h"

#include <cmath>
#include <numbers>

namespace AKCore {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double halfPi = std::numbers::pi / 2;
constexpr double twoPi = std::numbers::pi * 2;
constexpr double defaultOvershoot = 1.70158;

double pow2(double x)
{
    return std::pow(2.0, x);
}

// Amplitude and phase shift of the elastic curves: a too small for c means c itself, a quarter period in.
void elasticShape(double a, double c, double p, double& amplitude, double& shift)
{
    // In the else branch a is at least |c| and not 0, so c / a lies within -1 to 1 and asin is
    // defined.
    if (a == 0 || a < std::fabs(c)) {
        amplitude = c;
        shift = p / 4;
    } else {
        amplitude = a;
        // With this shift the sine is -c / a where the swing is at full strength, so amplitude
        // times sine is exactly -c there and the curve joins b or b + c without a jump.
        shift = p / twoPi * std::asin(c / a);
    }
}

} // namespace

double getEaseValue(int method, double t, double b, double c, double d)
{
    // AKMoveTask passes its EasingMethod through unchanged, so renumbering a case changes the
    // motion its callers get.
    switch (method) {
    case 0:
        return linearTween(t, b, c, d);
    case 1:
        return easeInQuad(t, b, c, d);
    case 2:
        return easeOutQuad(t, b, c, d);
    case 3:
        return easeInOutQuad(t, b, c, d);
    case 4:
        return easeInCubic(t, b, c, d);
    case 5:
        return easeOutCubic(t, b, c, d);
    case 6:
        return easeInOutCubic(t, b, c, d);
    case 7:
        return easeInQuart(t, b, c, d);
    case 8:
        return easeOutQuart(t, b, c, d);
    case 9:
        return easeInOutQuart(t, b, c, d);
    case 10:
        return easeInQuint(t, b, c, d);
    case 11:
        return easeOutQuint(t, b, c, d);
    case 12:
        return easeInOutQuint(t, b, c, d);
    case 13:
        return easeInSine(t, b, c, d);
    case 14:
        return easeOutSine(t, b, c, d);
    case 15:
        return easeInOutSine(t, b, c, d);
    case 16:
        return easeInExpo(t, b, c, d);
    case 17:
        return easeOutExpo(t, b, c, d);
    case 18:
        return easeInOutExpo(t, b, c, d);
    case 19:
        return easeInCirc(t, b, c, d);
    case 20:
        return easeOutCirc(t, b, c, d);
    case 21:
        return easeInOutCirc(t, b, c, d);
    case 22:
        // A period of 0 would not select the default here, as it does in the next two cases, but
        // end up as a divisor. The amplitude of -1 is below |c| for every c, so c is used.
        return easeInElastic(t, b, c, d, -1, -1);
    case 23:
        return easeOutElastic(t, b, c, d, 0, 0);
    case 24:
        return easeInOutElastic(t, b, c, d, 0, 0);
    case 25:
        return easeInBack(t, b, c, d, -1);
    case 26:
        return easeOutBack(t, b, c, d, -1);
    case 27:
        return easeInOutBack(t, b, c, d, -1);
    case 28:
        return easeInBounce(t, b, c, d);
    case 29:
        return easeOutBounce(t, b, c, d);
    case 30:
        return easeInOutBounce(t, b, c, d);
    default:
        return 0.0;
    }
}

double linearTween(double t, double b, double c, double d)
{
    return c * t / d + b;
}

double easeInQuad(double t, double b, double c, double d)
{
    const double u = t / d;
    return c * u * u + b;
}

double easeOutQuad(double t, double b, double c, double d)
{
    const double u = t / d;
    // With b = 100, c = 200 and u = 0.5 this is -200 * 0.5 * -1.5 + 100 = 250: three quarters of
    // the change is done at half time.
    return -c * u * (u - 2) + b;
}

double easeInOutQuad(double t, double b, double c, double d)
{
    // Counted in half durations, v runs from 0 to 2 and the halves meet at 1; the other InOut
    // curves that use v do the same.
    const double v = t / (d / 2);
    if (v < 1)
        return c / 2 * v * v + b;
    // At v = 1 the bracket is 0 * -2 - 1 = -1, giving the c / 2 where the first half ends; at v =
    // 2 it is -2, giving the whole c.
    return -c / 2 * ((v - 1) * (v - 3) - 1) + b;
}

double easeInCubic(double t, double b, double c, double d)
{
    const double u = t / d;
    return c * u * u * u + b;
}

double easeOutCubic(double t, double b, double c, double d)
{
    // w runs from -1 up to 0, so w cubed + 1 runs from 0 to 1; at half time it is already 1 -
    // 0.125 = 0.875.
    const double w = t / d - 1;
    return c * (w * w * w + 1) + b;
}

double easeInOutCubic(double t, double b, double c, double d)
{
    const double v = t / (d / 2);
    if (v < 1)
        return c / 2 * v * v * v + b;
    // Over the second half w runs from -1 to 0, so the bracket below goes from 1 to 2 and the
    // value from c / 2 to c.
    const double w = v - 2;
    return c / 2 * (w * w * w + 2) + b;
}

double easeInQuart(double t, double b, double c, double d)
{
    const double u = t / d;
    return c * u * u * u * u + b;
}

double easeOutQuart(double t, double b, double c, double d)
{
    const double w = t / d - 1;
    // An even power of w is positive and falls from 1 to 0, hence the minus signs that the cubic
    // and quintic forms do without.
    return -c * (w * w * w * w - 1) + b;
}

double easeInOutQuart(double t, double b, double c, double d)
{
    const double v = t / (d / 2);
    if (v < 1)
        return c / 2 * v * v * v * v + b;
    const double w = v - 2;
    return -c / 2 * (w * w * w * w - 2) + b;
}

double easeInQuint(double t, double b, double c, double d)
{
    const double u = t / d;
    return c * u * u * u * u * u + b;
}

double easeOutQuint(double t, double b, double c, double d)
{
    const double w = t / d - 1;
    return c * (w * w * w * w * w + 1) + b;
}

double easeInOutQuint(double t, double b, double c, double d)
{
    const double v = t / (d / 2);
    if (v < 1)
        return c / 2 * v * v * v * v * v + b;
    const double w = v - 2;
    return c / 2 * (w * w * w * w * w + 2) + b;
}

double easeInSine(double t, double b, double c, double d)
{
    return -c * std::cos(t / d * halfPi) + c + b;
}

double easeOutSine(double t, double b, double c, double d)
{
    return c * std::sin(t / d * halfPi) + b;
}

double easeInOutSine(double t, double b, double c, double d)
{
    // The cosine goes from 1 to -1 over the duration, so one expression covers both halves.
    return -c / 2 * (std::cos(pi * t / d) - 1) + b;
}

double easeInExpo(double t, double b, double c, double d)
{
    if (t == 0)
        return b;
    return c * pow2(10 * (t / d - 1)) + b;
}

double easeOutExpo(double t, double b, double c, double d)
{
    // Without this case the end would be b + c * 1023 / 1024, because 2 to the power -10 is still
    // left over.
    if (t == d)
        return b + c;
    const double u = t / d;
    return c * (1 - pow2(-10 * u)) + b;
}

double easeInOutExpo(double t, double b, double c, double d)
{
    if (t == 0)
        return b;
    if (t == d)
        return b + c;
    const double v = t / (d / 2);
    if (v < 1)
        return c / 2 * pow2(10 * (v - 1)) + b;
    // At v = 1 the power is 1 and the bracket 1, so this half takes over at c / 2.
    return c / 2 * (2 - pow2(-10 * (v - 1))) + b;
}

double easeInCirc(double t, double b, double c, double d)
{
    const double u = t / d;
    // A quarter circle: at u = 0.6 the root is 0.8, so only 0.2 of c has been covered.
    return -c * (std::sqrt(1 - u * u) - 1) + b;
}

double easeOutCirc(double t, double b, double c, double d)
{
    const double w = t / d - 1;
    return c * std::sqrt(1 - w * w) + b;
}

double easeInOutCirc(double t, double b, double c, double d)
{
    const double v = t / (d / 2);
    if (v < 1)
        return -c / 2 * (std::sqrt(1 - v * v) - 1) + b;
    const double w = v - 2;
    return c / 2 * (std::sqrt(1 - w * w) + 1) + b;
}

double easeInElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    const double u = t / d;
    if (u == 1)
        return b + c;
    if (p == -1)
        p = d * 0.3;
    double amplitude = 0;
    double shift = 0;
    elasticShape(a, c, p, amplitude, shift);
    // w runs from -1 to 0, so the power of two grows the swing from 1/1024 of the amplitude to all
    // of it.
    const double w = u - 1;
    return -(amplitude * pow2(10 * w) * std::sin((w * d - shift) * twoPi / p)) + b;
}

double easeOutElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    const double u = t / d;
    if (u == 1)
        return b + c;
    if (p == 0)
        p = d * 0.3;
    double amplitude = 0;
    double shift = 0;
    elasticShape(a, c, p, amplitude, shift);
    return amplitude * pow2(-10 * u) * std::sin((u * d - shift) * twoPi / p) + c + b;
}

double easeInOutElastic(double t, double b, double c, double d, double a, double p)
{
    if (t == 0)
        return b;
    const double v = t / (d / 2);
    if (v == 2)
        return b + c;
    if (p == 0)
        p = d * 0.45;
    double amplitude = 0;
    double shift = 0;
    elasticShape(a, c, p, amplitude, shift);
    // Both halves take the sine over the full duration.
    const double w = v - 1;
    const double wave = std::sin((w * d - shift) * twoPi / p);
    if (v < 1)
        return -0.5 * amplitude * pow2(10 * w) * wave + b;
    return 0.5 * amplitude * pow2(-10 * w) * wave + c + b;
}

double easeInBack(double t, double b, double c, double d, double s)
{
    if (s == -1)
        s = defaultOvershoot;
    const double u = t / d;
    // Below u = s / (s + 1) the bracket is negative and the value backs away from the target
    // first; with the default it dips by about 0.1 c near u = 0.42.
    return c * u * u * ((s + 1) * u - s) + b;
}

double easeOutBack(double t, double b, double c, double d, double s)
{
    if (s == -1)
        s = defaultOvershoot;
    const double w = t / d - 1;
    return c * (w * w * ((s + 1) * w + s) + 1) + b;
}

double easeInOutBack(double t, double b, double c, double d, double s)
{
    if (s == -1)
        s = defaultOvershoot;
    // Each half covers only c / 2, so a larger overshoot is needed: 1.70158 * 1.525 is about
    // 2.595, which dips by 0.2 of that half, again about 0.1 c.
    const double overshoot = s * 1.525;
    const double v = t / (d / 2);
    if (v < 1)
        return c / 2 * (v * v * ((overshoot + 1) * v - overshoot)) + b;
    const double w = v - 2;
    return c / 2 * (w * w * ((overshoot + 1) * w + overshoot) + 2) + b;
}

double easeInBounce(double t, double b, double c, double d)
{
    // Plays the Out bounce backwards and subtracts it from c; b is passed as 0 and added once at
    // the end.
    return c - easeOutBounce(d - t, 0, c, d) + b;
}

double easeOutBounce(double t, double b, double c, double d)
{
    const double u = t / d;
    // Four parabolas of equal steepness. As 7.5625 is 2.75 squared, the first reaches c at u = 1 /
    // 2.75. The later ones are centred between touches and also meet at c: the second bottoms at
    // 0.75, and 0.5 / 2.75 to either side adds 0.25.
    if (u < 1 / 2.75)
        return c * (7.5625 * u * u) + b;
    if (u < 2 / 2.75) {
        const double w = u - 1.5 / 2.75;
        return c * (7.5625 * w * w + 0.75) + b;
    }
    if (u < 2.5 / 2.75) {
        const double w = u - 2.25 / 2.75;
        return c * (7.5625 * w * w + 0.9375) + b;
    }
    const double w = u - 2.625 / 2.75;
    return c * (7.5625 * w * w + 0.984375) + b;
}

double easeInOutBounce(double t, double b, double c, double d)
{
    // Each half runs a whole bounce at double speed and half height: t = 0.75 d asks easeOutBounce
    // for its value at 0.5 d, halves it and adds c / 2.
    if (t < d / 2)
        return easeInBounce(t * 2, 0, c, d) * 0.5 + b;
    return easeOutBounce(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

} // namespace AKCore
