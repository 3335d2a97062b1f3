// node --test bench/support
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { parseOptions, UsageError } from './options.mjs';

const DEFAULTS = { dist: null, server: 'build/server', runs: 7, bodyBytes: 20000, skip: [], json: false };

test('reads each kind of option by its default', () => {
  const cases = [
    [[], DEFAULTS],
    [['--json'], { ...DEFAULTS, json: true }],
    [['--dist', 'out', '--server', 'srv'], { ...DEFAULTS, dist: 'out', server: 'srv' }],
    [['--runs', '3', '--body-bytes', '500'], { ...DEFAULTS, runs: 3, bodyBytes: 500 }],
    [['--skip', 'host,open', '--skip', 'crypto'], { ...DEFAULTS, skip: ['host,open', 'crypto'] }],
    [['--dist', 'a', '--dist', 'b'], { ...DEFAULTS, dist: 'b' }],
  ];
  for (const [argv, expected] of cases) assert.deepEqual(parseOptions(DEFAULTS, argv), expected, argv.join(' '));
});

test('leaves the defaults untouched', () => {
  const defaults = { skip: ['host'] };
  parseOptions(defaults, ['--skip', 'open']);
  assert.deepEqual(defaults, { skip: ['host'] });
});

test('refuses what it cannot read', () => {
  const cases = [
    [['--nope'], /unknown option --nope/],
    [['--body_bytes', '5'], /unknown option --body_bytes/],
    [['dist'], /unknown option dist/],
    [['--dist'], /--dist needs a value/],
    [['--runs', 'many'], /--runs takes a positive whole number, not "many"/],
    [['--runs', '0'], /positive whole number/],
    [['--runs', '2.5'], /positive whole number/],
    [['--runs', '-1'], /positive whole number/],
  ];
  for (const [argv, message] of cases) {
    assert.throws(() => parseOptions(DEFAULTS, argv), (error) => error instanceof UsageError && message.test(error.message), argv.join(' '));
  }
});
