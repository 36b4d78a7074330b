// Plays the program's mix: reads interleaved frames from the ring in the program's shared
// memory (see engine/audio/web/OpenAlOutput.cpp), and plays silence where the feeder fell
// behind. Reports what it played to the page a few times a second.
class MobrushOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.memory = null;
    this.port.onmessage = (event) => {
      this.memory = event.data.memory;
      this.ring = event.data.ring;
      this.channels = event.data.channels;
    };
    this.played = 0;
    this.peak = 0;
  }

  process(inputs, outputs) {
    const output = outputs[0];
    const frames = output[0].length;
    if (!this.memory) return true;
    // New views only when the program's memory grew (its buffer is then another one).
    if (this.buffer !== this.memory.buffer) {
      this.buffer = this.memory.buffer;
      this.words = new Int32Array(this.buffer, this.ring, 4);
      this.samples = new Float32Array(this.buffer, this.ring + 16, this.words[3] * this.channels);
    }
    const { words, samples } = this;
    const mask = words[3] - 1;
    const written = Atomics.load(words, 0);
    const read = Atomics.load(words, 1);
    // The counters wrap as 32-bit numbers; their difference does not.
    const available = Math.max(0, Math.min(frames, (written - read) | 0));
    for (let i = 0; i < frames; ++i) {
      if (i < available) {
        const at = ((read + i) & mask) * this.channels;
        for (let c = 0; c < output.length; ++c) {
          const value = samples[at + Math.min(c, this.channels - 1)];
          output[c][i] = value;
          this.peak = Math.max(this.peak, Math.abs(value));
        }
      } else {
        for (let c = 0; c < output.length; ++c) output[c][i] = 0;
      }
    }
    if (available < frames) Atomics.add(words, 2, frames - available);
    Atomics.store(words, 1, (read + available) | 0);
    this.played += frames;
    if (this.played % 8192 < frames) {
      this.port.postMessage({frames: this.played, peak: this.peak});
      this.peak = 0;
    }
    return true;
  }
}

registerProcessor("mobrush-output", MobrushOutput);
