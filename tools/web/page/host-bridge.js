// The Instant Games host bridge (filled in below).
window.tsHost = null;
