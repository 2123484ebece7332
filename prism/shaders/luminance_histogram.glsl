// The luminance histogram of auto exposure: bin 0 holds the pixels too dark to measure, bins
// 1..255 the log2 luminance from minLuminance over the luminance range.
const uint kHistogramBins = 256u;
const float kDarkestLuminance = 0.005;
