// Command-line options of the bench scripts, one way for all: `--some-name VALUE` options and
// `--some-name` switches, read into { someName } by the kind of each default:
//   false       a switch, true when given
//   a number    a positive whole number
//   an array    an option that may be repeated; its values in order
//   a string    text; null when there is no default
// `--help` (or `-h`) prints the usage; anything unknown or malformed prints it to standard error
// and exits with status 2.

export class UsageError extends Error {}

const optionName = (key) => `--${key.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`)}`;

/** `argv` read against `defaults`; throws UsageError on an unknown option or a bad value. */
export function parseOptions(defaults, argv) {
  const keys = new Map(Object.keys(defaults).map((key) => [optionName(key), key]));
  const options = Object.fromEntries(Object.entries(defaults).map(([key, value]) => [key, Array.isArray(value) ? [...value] : value]));
  for (let at = 0; at < argv.length; at++) {
    const key = keys.get(argv[at]);
    if (key === undefined) throw new UsageError(`unknown option ${argv[at]}`);
    const fallback = defaults[key];
    if (fallback === false) {
      options[key] = true;
      continue;
    }
    if (at + 1 >= argv.length) throw new UsageError(`${argv[at]} needs a value`);
    const value = argv[++at];
    if (typeof fallback === 'number') {
      const number = Number(value);
      if (!/^\d+$/.test(value) || number < 1) throw new UsageError(`${argv[at - 1]} takes a positive whole number, not "${value}"`);
      options[key] = number;
    } else if (Array.isArray(fallback)) {
      options[key].push(value);
    } else {
      options[key] = value;
    }
  }
  return options;
}

/** Prints `message` and the usage to standard error and exits with status 2. */
export function exitWithUsage(usage, message) {
  console.error(`${message}\n${usage}`);
  process.exit(2);
}

/** The options of this process's command line, or the usage printed and an exit. */
export function readOptions(usage, defaults, argv = process.argv.slice(2)) {
  if (argv.includes('--help') || argv.includes('-h')) {
    console.log(usage);
    process.exit(0);
  }
  try {
    return parseOptions(defaults, argv);
  } catch (error) {
    if (error instanceof UsageError) exitWithUsage(usage, error.message);
    throw error;
  }
}
