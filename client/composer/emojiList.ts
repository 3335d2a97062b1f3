// The emoji pop-up's table and its search.
export interface EmojiEntry {
  emoji: string;
  keywords: string[];
}

export interface EmojiCategory {
  title: string;
  emojis: EmojiEntry[];
}

const entries = (text: string): EmojiEntry[] =>
  text
    .trim()
    .split('\n')
    .map((line) => {
      const [emoji, keywords] = line.trim().split(' : ');
      return { emoji, keywords: keywords.split(', ') };
    });

export const emojiList: EmojiCategory[] = [
  {
    title: 'Favorites',
    emojis: entries(`
      😀 : grin, happy, smile
      😂 : laugh, lol, tears
      😍 : love, heart, crush
      😎 : cool, sunglasses, chill
      🔥 : fire, lit, hot
      🎉 : party, celebrate, tada
      🤔 : thinking, hmm, question
      👍 : thumbs up, like, approve
      🙏 : pray, thank, please`),
  },
  {
    title: 'Emoji & People',
    emojis: entries(`
      😄 : smile, happy, face
      😉 : wink, flirt
      😅 : sweat, relief
      😋 : yummy, delicious
      😌 : relaxed, peaceful
      😘 : kiss, love
      🤩 : star, excited
      🙄 : eyeroll, annoyed
      😴 : sleep, zzz
      🤤 : drool, yummy
      😷 : sick, mask
      🤒 : fever, ill
      🤧 : sneeze, cold
      🤐 : zipper, secret
      😯 : hushed, shocked
      🤗 : hug, care
      😑 : mute, neutral
      😣 : persevere, tough
      😥 : sad, sweat
      😮 : wow, surprise
      😪 : tired, sleepy
      🤕 : injury, hurt
      💀 : skull, dead
      👀 : eyes, look
      🧠 : brain, smart
      🤫 : quiet, shush
      😗 : kiss, face
      😚 : kiss, closed eyes
      😐 : neutral, expressionless
      🤔 : thinking, hmm, question
      😏 : smirk, sly
      😆 : laugh, lol
      🙂 : smile, normal
      😫 : exhausted, tired
      😙 : kiss, smile`),
  },
  {
    title: 'Other objects',
    emojis: entries(`
      💡 : idea, lightbulb
      📱 : phone, mobile
      💻 : laptop, computer
      🖥️ : desktop, monitor
      🖨️ : printer
      ⌚ : watch, time
      📷 : camera, photo
      📚 : books, reading
      🎧 : headphones, music
      🎮 : game, controller
      🔒 : lock, security
      🔑 : key, unlock
      📌 : pin, attach
      📎 : clip, paperclip
      📦 : box, package`),
  },
];

/** Categories holding a match; an entry matches when its emoji or a keyword contains the query. */
export function filterEmoji(list: readonly EmojiCategory[], query: string): EmojiCategory[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [...list];
  return list
    .map((category) => ({
      ...category,
      emojis: category.emojis.filter((entry) => entry.emoji.includes(needle) || entry.keywords.some((keyword) => keyword.includes(needle))),
    }))
    .filter((category) => category.emojis.length > 0);
}
