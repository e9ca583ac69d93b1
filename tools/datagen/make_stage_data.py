#!/usr/bin/env python3
"""Writes the stage wave scripts (assets/waves/world1.csv to world7.csv) and the star
table (assets/stagestars.csv) of the sample data set, so that every stage's two missions
can be cleared and its stars are within a play's reach. Run by hand from anywhere:

    python3 tools/datagen/make_stage_data.py

The build does not run it: the data tool turns the CSVs into the binary scripts and the
sample-data test (tests/battle/test_wave_script.cpp) checks them against the game's own
mission rules. Stage 1-1 is kept as it stands in world1.csv (the first stage a player
meets, which the scripted player wins). The output is the same on every run.
"""
import csv
import math
import os
import random

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')

# A copy of the stage mission table of the battle: per world, stage 1-9 as
# (kind1, target1, kind2, target2). The test reads the game's own table.
MISSIONS = [
    [(1, 30, 30, 36), (2, 50, 30, 60), (13, 30, 30, 40), (15, 30, 30, 100), (15, 30, 18, 10), (8, 2, 29, 500),
     (17, 70, 30, 100), (7, 1, 30, 100), (19, 1, 2, 30)],
    [(4, 100, 23, 100), (30, 115, 7, 1), (13, 30, 8, 5), (29, 1300, 20, 12), (30, 120, 5, 150), (28, 1, 23, 100),
     (1, 70, 21, 5), (14, 4, 11, 1), (13, 20, 22, 1)],
    [(30, 150, 23, 100), (6, 200, 9, 3), (29, 1500, 18, 15), (11, 1, 7, 1), (30, 100, 12, 10), (9, 3, 23, 100),
     (1, 100, 6, 200), (12, 20, 11, 1), (12, 30, 24, 1)],
    [(9, 15, 21, 15), (16, 50, 30, 70), (30, 100, 28, 1), (13, 40, 4, 100), (8, 15, 9, 15), (20, 15, 30, 80),
     (17, 70, 30, 80), (22, 3, 13, 40), (28, 1, 19, 3)],
    [(29, 2000, 30, 100), (21, 10, 9, 10), (29, 3000, 20, 10), (8, 15, 30, 100), (20, 12, 16, 50), (30, 110, 28, 1),
     (29, 2500, 19, 5), (5, 150, 13, 50), (30, 120, 24, 1)],
    [(13, 30, 15, 30), (21, 7, 30, 60), (8, 10, 4, 100), (9, 10, 30, 100), (12, 20, 29, 1000), (19, 2, 9, 7),
     (17, 70, 20, 10), (22, 2, 30, 100), (24, 1, 19, 5)],
    [(16, 50, 4, 100), (21, 10, 30, 120), (28, 1, 23, 100), (29, 1000, 19, 2), (30, 120, 12, 20), (29, 2000, 17, 70),
     (9, 10, 19, 5), (5, 150, 30, 130), (22, 1, 24, 1)],
]

KILL_KINDS = {1, 2, 13, 15, 16, 17, 23, 30, 31}  # every kill, by weapon, by head shot
HEAD_KINDS = {15, 16, 17, 23, 31}
TYPE_KINDS = {8: 8, 9: 10, 14: 12, 18: 35, 19: 28, 20: 71, 21: 11, 22: 24, 24: 25}
ESCORT_KINDS = {7: 32, 11: 33}
COMBO_KINDS = {4, 5, 6}
GAS, GOLD, ONE_LIFE = 12, 29, 28

SCALE = 1.4            # the game scales script delays by this on load
MARGIN = 1.25          # the player misses some
MAIN_GUN_MARGIN = 1.5  # main-gun kills: the special gun and the bombing runs take some
GOLD_MARGIN = 2.0      # coins land where the player cannot shoot them in time
COMBO_GAP = 2500       # ms between spawns that keeps a combo going (the window is 3 s)
HIT = 40               # damage of a hit when counting a combo's hits (a main-gun head shot)
GOLD_THIEF_LOSS = 10   # hit points a gold thief loses at every hit, whatever the gun
SPLASH_GAP = 1400      # ms: enemies this close behind or ahead in a lane share a gas splash
KEEP_UP_DPS = 150      # a steady shooter on a one-life stage: hit points a second
KEEP_UP_AIM = 500      # ms to aim at the next enemy
THROWERS = {10, 12, 25}
ESCORTS = {32, 33}
GAS_ZOMBIE, GOLD_THIEF, BOSS1, BOSS2, THIEF, KITE, WATER_SKI = 9, 34, 24, 25, 8, 11, 12
MAIN_GUN_KILLS = 1
BOSSES = {BOSS1, BOSS2, 28}
CRATE = 991
WAVE_START = 1500      # delay of a wave's first record
CRATE_GAP = 200        # a crate drops just after the enemy before it
MAX_TIMELINE = 290000  # ms of spawn timeline a stage may take (scaled)

# Per world: the filler enemies (type: weight), enemies per stage before the
# missions' needs and the usual gap (ms in the file). A world may also set:
# - head_margin, main_gun_margin: wider margins for head-shot and main-gun kill missions,
#   where crowds are dense enough that bombing runs and the special gun take many kills;
# - combo_pool: the crowd of a combo stage, slow walkers whose hit points give the most hits
#   for the least weight on the barricade, and gold thieves, which never hit it;
# - main_gun_pool: the fillers of a main-gun kill stage, the lightest walkers, as the main
#   gun's rounds are what such a mission runs out of;
# - combo_margin, combo_gap: a combo's margin, and its wave's gap (ms in the file) where
#   the usual gap leaves the player waiting for the next enemy;
# - timeline (ms, scaled): a longer spawn timeline than MAX_TIMELINE, for a slower pace;
# - crowd: the multiple of the usual count past which a stage sends most of its enemies in
#   wave 1 (2 if unset): world 3 triples hit points, and wave 3 doubles them again;
# - escorts_first: escorts early in wave 1, so the later waves may have a bombing run;
# - specials_early: what a mission counts by type in waves 1 and 2 only;
# - boss_room: walkers a boss takes the place of, as it weighs on the barricade like them;
# - boss_gap: ms (in the file) at least before a boss, so bosses do not reach the barricade
#   together;
# - splash_catch: splash kills a player gets of a gas cluster (2 if unset).
LIGHTEST = {5: 3, 53: 3, 1: 2}  # walkers of 30 and 40 hit points
# The pace of worlds 3 on: a slower, longer timeline, crowds in wave 1, escorts and what a
# mission counts by type early.
PACED = dict(timeline=360000, crowd=1.4, escorts_first=True, specials_early=True, main_gun_pool=LIGHTEST)
WORLDS = {
    1: dict(pool={53: 3, 5: 2, 1: 3, 2: 2, 50: 3, 51: 2}, base=45, gap=1400),
    2: dict(pool={53: 2, 5: 1, 1: 3, 2: 2, 50: 3, 51: 3, 52: 2, 7: 2, 29: 2, 3: 1}, base=62, gap=1400),
    3: dict(pool={1: 3, 2: 3, 50: 3, 51: 3, 52: 2, 53: 3, 7: 2, 29: 2, 3: 1, 4: 1, 13: 1},
            base=80, gap=1400, **PACED, head_margin=1.5, main_gun_margin=1.5, combo_margin=1.6,
            combo_gap=1150, combo_pool={2: 3, 50: 3, 51: 2, 34: 2}),
    4: dict(pool={1: 3, 2: 3, 50: 3, 51: 3, 52: 3, 7: 2, 29: 2, 3: 1, 4: 2, 30: 1, 35: 1, 13: 1, 61: 1, 72: 2},
            base=120, gap=1000, **PACED),
    5: dict(pool={1: 2, 2: 2, 50: 2, 51: 3, 52: 3, 7: 2, 29: 2, 3: 2, 4: 2, 30: 1, 35: 1, 13: 1, 61: 1, 72: 2,
                  63: 1},
            base=135, gap=950, **PACED, combo_margin=1.6, combo_gap=1150, boss_room=10),
    6: dict(pool={1: 2, 2: 2, 50: 2, 51: 3, 52: 3, 7: 2, 29: 2, 3: 2, 4: 2, 30: 1, 35: 1, 13: 1, 61: 1, 72: 2,
                  63: 1, 62: 1, 31: 1},
            base=145, gap=900, **PACED, combo_margin=1.6, combo_gap=1150, boss_room=10, boss_gap=12000,
            splash_catch=1),
    7: dict(pool={52: 2, 7: 2, 29: 2, 3: 2, 4: 3, 30: 3, 35: 3, 13: 2, 61: 2, 62: 3, 72: 2, 31: 3, 6: 2, 63: 3,
                  71: 2}, base=205, gap=480),
}
SPLASH_FILLERS = [50, 51, 52, 53, 5]  # walkers of the gas zombie's pace
MINI_BOSSES = {2: [], 3: [], 4: [26, 27], 5: [27, 26], 6: [], 7: [26, 27]}  # end of a stage 9


def read_rows(path):
    with open(path, newline='') as f:
        return [r for r in csv.DictReader(line for line in f if not line.startswith('#'))]


ZOMBIES = {int(r['id']): {k: (int(v) if k not in ('name',) else v) for k, v in r.items()}
           for r in read_rows(os.path.join(ASSETS, 'zombies.csv'))}


def hp(t):
    return ZOMBIES[t]['hp']


def enemy(t):
    return t < CRATE


# --- what a stage's script gives (the same rules as the sample-data test) ---

def spawns(waves):
    """(wave, lane, time in ms from the wave's start, type) of every record."""
    out = []
    for w, wave in enumerate(waves, 1):
        at = 0
        for lane, delay, t in wave:
            at += int(delay * SCALE)
            out.append((w, lane, at, t))
    return out


def stage_hp(world, wave, t):
    """Hit points of an enemy as a stage play has it: worlds 2 and 3 multiply them by the
    world's number, wave 3 doubles them."""
    return hp(t) * (world if world in (2, 3) else 1) * (2 if wave == 3 else 1)


def hits_to_kill(world, wave, t):
    """Hits a combo gets from an enemy as the play has it: a gold thief loses the same share
    at every hit. Without a world, by the table's hit points alone (the star table's floor)."""
    if world is None:
        return max(1, math.ceil(hp(t) / HIT))
    if t == GOLD_THIEF:
        return math.ceil(hp(t) / GOLD_THIEF_LOSS)
    return max(1, math.ceil(stage_hp(world, wave, t) / HIT))


def combo_hits(waves, world=None):
    best = 0
    for w, wave in enumerate(waves, 1):
        run, last = 0, None
        for _, _, at, t in [s for s in spawns(waves) if s[0] == w]:
            if not enemy(t) or t in ESCORTS:
                continue
            if last is not None and at - last > COMBO_GAP:
                run = 0
            run += hits_to_kill(world, w, t)
            last = at
            best = max(best, run)
    return best


def splashed(waves):
    """Indices of the records a gas zombie's splash reaches."""
    s = spawns(waves)
    hit = set()
    for i, (w, lane, at, t) in enumerate(s):
        if t != GAS_ZOMBIE:
            continue
        for j, (w2, lane2, at2, t2) in enumerate(s):
            if j != i and w2 == w and lane2 == lane and t2 < CRATE and abs(at2 - at) <= SPLASH_GAP:
                hit.add(j)
    return hit


def splash_victims(waves):
    s = spawns(waves)
    return sum(1 for j in splashed(waves) if s[j][3] not in ESCORTS)


def escorts_safe(waves):
    s = spawns(waves)
    return all(s[j][3] not in ESCORTS for j in splashed(waves))


def coin_pays(extra):
    return 0 if extra == 0 else extra if extra in (100, 200, 400) else 10


def expected_gold(waves, sack):
    gold = sack
    for _, _, _, t in spawns(waves):
        if not enemy(t) or t in ESCORTS:
            continue
        if t == GOLD_THIEF:
            gold += math.ceil(hp(t) / 10) * 10
        elif t in (BOSS1, BOSS2):
            gold += 10 * 10
        else:
            chance = 0.2 if t == 8 else 0.15
            gold += chance * coin_pays(0 if t == 8 else ZOMBIES[t]['extra'])
    return gold


def keeps_up(waves):
    for w, wave in enumerate(waves, 1):
        free = 0
        for _, _, at, t in [s for s in spawns(waves) if s[0] == w]:
            if not enemy(t) or ZOMBIES[t]['damage'] == 0:
                continue
            if t in THROWERS or ZOMBIES[t]['walk_time'] < 26:
                return False
            h = hp(t) * (2 if w == 3 else 1)
            free = max(free, at) + KEEP_UP_AIM + h * 1000 / KEEP_UP_DPS
            walk = ZOMBIES[t]['walk_time'] * 1000 / (1.3 if w == 3 else 1)
            if free > at + 0.8 * walk:
                return False
    return True


def plain_best(waves):
    kills = [t for _, _, _, t in spawns(waves) if enemy(t) and t not in ESCORTS]
    score = sum(ZOMBIES[t]['reward'] + ZOMBIES[t]['reward'] * 10 // 100 for t in kills)
    heads = sum(1 for t in kills if t != 6)  # the SWAT car has no head
    return score + heads + combo_hits(waves)


# --- stage design ---

def needs(world, stage):
    k1, t1, k2, t2 = MISSIONS[world - 1][stage - 1]
    n = dict(kills=0, types={}, gas=0, gold=0, combo=0, one_life=False, main_gun=MAIN_GUN_KILLS in (k1, k2))
    for kind, target in ((k1, t1), (k2, t2)):
        if kind in KILL_KINDS:
            margin = MARGIN
            if kind == MAIN_GUN_KILLS:
                margin = WORLDS[world].get('main_gun_margin', MAIN_GUN_MARGIN)
            elif kind in HEAD_KINDS:
                margin = WORLDS[world].get('head_margin', MARGIN)
            n['kills'] = max(n['kills'], math.ceil(margin * target))
        elif kind in TYPE_KINDS:
            t = TYPE_KINDS[kind]
            # One more than asked of a few, as one that gets through loses the mission (a
            # boss excepted: it comes alone). Thieves run off with their loot, kite
            # flyers cross the middle of the field out of reach and water-skiers keep to
            # the water throwing: twice as many as asked past a handful.
            elusive = t in (THIEF, KITE, WATER_SKI)
            few = target if t in BOSSES else target + 1
            many = 2 * target if elusive else math.ceil(MARGIN * target)
            n['types'][t] = max(n['types'].get(t, 0), many if target > 3 else few)
        elif kind in ESCORT_KINDS:
            t = ESCORT_KINDS[kind]
            n['types'][t] = max(n['types'].get(t, 0), max(target + 1, math.ceil(MARGIN * target)))
        elif kind == GAS:
            n['gas'] = math.ceil(MARGIN * target)
        elif kind == GOLD:
            n['gold'] = GOLD_MARGIN * target
        elif kind in COMBO_KINDS:
            n['combo'] = math.ceil(WORLDS[world].get('combo_margin', MARGIN) * target)
        elif kind == ONE_LIFE:
            n['one_life'] = True
    return n


def pick(rng, pool):
    types = sorted(pool)
    return rng.choices(types, weights=[pool[t] for t in types])[0]


def jitter(rng, gap):
    return int(round(gap * rng.uniform(0.85, 1.15), -1))


def build_stage(world, stage, sack):
    rng = random.Random(world * 100 + stage)
    cfg = WORLDS[world]
    n = needs(world, stage)
    pool = dict(cfg['pool'])
    if n['one_life']:
        pool = {t: w for t, w in pool.items()
                if t not in THROWERS and ZOMBIES[t]['walk_time'] >= 26 and t != 3}
    if n['combo'] and 'combo_pool' in cfg:
        # A gold thief takes nine hits whatever the gun: too many of a main gun's rounds
        # where its kills are counted.
        pool = {t: w for t, w in cfg['combo_pool'].items() if not (n['main_gun'] and t == GOLD_THIEF)}
    if n['main_gun'] and 'main_gun_pool' in cfg:
        pool = dict(cfg['main_gun_pool'])
    specials = [t for t, count in sorted(n['types'].items()) for _ in range(count)]
    bosses = [t for t in specials if t in BOSSES]
    # No bombing run may be called while an escort walks, and the later waves, whose hit
    # points are doubled, are where a player needs one. In wave 3 what a mission counts by
    # type takes twice the hits, and one that gets away loses the mission.
    early = [t for t in specials if t in ESCORTS] if cfg.get('escorts_first') else []
    wanted = [t for t in specials if t not in BOSSES and t not in ESCORTS] if cfg.get('specials_early') else []
    others = [t for t in specials if t not in BOSSES and t not in early and t not in wanted]
    minis = MINI_BOSSES.get(world, []) if stage == 9 and not n['one_life'] else []

    # A one-life stage is a test of care, not of numbers: half the world's usual count.
    base = cfg['base'] + 3 * (stage - 1)
    # A world may count a boss as the walkers it weighs on the barricade like (boss_room).
    room = cfg.get('boss_room', 0) * len(bosses)
    total = max(base // 2 if n['one_life'] else base - room, n['kills'])
    # More than twice the world's usual count: most of the crowd comes in wave 1, where
    # walkers are slowest, as on a combo stage.
    front = bool(n['combo']) or n['kills'] > cfg.get('crowd', 2) * base
    gold_thieves = 0
    # Four enemies walk within reach of each burst; a player catches about two of them.
    # The clusters' walkers are part of the stage's count.
    clusters = math.ceil(n["gas"] / cfg.get('splash_catch', 2))
    fillers = max(0, total - len([t for t in specials if t not in ESCORTS]) - len(minis) - 5 * clusters)

    def compose(fillers, gold_thieves, extra_combo):
        # Wave shares: 30 %, 33 %, 37 % of the body. A combo or crowded stage sends two
        # thirds of its body (and a combo's extra) in wave 1, where enemies walk slowest.
        body = [pick(rng, pool) for _ in range(fillers)]
        body += [GOLD_THIEF] * gold_thieves + others
        rng.shuffle(body)
        if front:
            cut1, cut2 = int(len(body) * 0.65), int(len(body) * 0.82)
            waves = [body[:cut1] + [pick(rng, pool) for _ in range(extra_combo)], body[cut1:cut2], body[cut2:]]
            rng.shuffle(waves[0])
        else:
            cut1, cut2 = int(len(body) * 0.30), int(len(body) * 0.63)
            waves = [body[:cut1], body[cut1:cut2], body[cut2:]]
            rng.shuffle(waves[2])
        # A unit is records that stay together: one enemy, or a gas cluster (walker,
        # walker, gas zombie, walker, walker in one lane, close behind each other).
        units = [[[(rng.randrange(5), t, False)] for t in wave] for wave in waves]
        for c in range(clusters):
            lane = rng.randrange(5)
            cluster = [rng.choice(SPLASH_FILLERS), rng.choice(SPLASH_FILLERS), GAS_ZOMBIE,
                       rng.choice(SPLASH_FILLERS), rng.choice(SPLASH_FILLERS)]
            wave = units[c % 2]
            wave.insert(rng.randrange(len(wave) + 1), [(lane, t, i > 0) for i, t in enumerate(cluster)])
        # Bosses late in a wave; on a one-life stage only in waves 1 and 2 (wave 3 doubles hit points).
        for i, t in enumerate(bosses):
            w = i % 2 if n['one_life'] else (1 + i) % 3 if len(bosses) > 1 else 1
            wave = units[w]
            wave.insert(max(0, len(wave) - rng.randrange(1, 4)), [(rng.randrange(5), t, False)])
        for t in minis:
            units[2].append([(rng.randrange(5), t, False)])
        for t in early:
            units[0].insert(rng.randrange(1, max(2, len(units[0]) // 3)), [(rng.randrange(5), t, False)])
        for i, t in enumerate(wanted):
            wave = units[i % 2]
            wave.insert(rng.randrange(len(wave) + 1), [(rng.randrange(5), t, False)])
        # Supply crates: one a wave, one more for every 20 enemies.
        for wave in units:
            crates = 1 + sum(len(u) for u in wave) // 20
            for c in range(crates):
                at = min(len(wave), (c + 1) * len(wave) // (crates + 1) + 1)
                wave.insert(at, [(rng.randrange(5), CRATE, False)])
        return [[r for u in wave for r in u] for wave in units]

    def timed(layout, gaps):
        waves = []
        for w, flat in enumerate(layout):
            gap = gaps[w]
            wave = []
            for i, (lane, t, tight) in enumerate(flat):
                if i == 0:
                    d = WAVE_START
                elif tight:
                    d = 400
                elif t == CRATE:
                    d = CRATE_GAP
                else:
                    d = jitter(rng, gap)
                if t in BOSSES and i > 0:
                    d = max(d, cfg.get('boss_gap', 0))
                if n['one_life'] and i > 0:
                    prev = flat[i - 1][1]
                    if enemy(prev) and ZOMBIES[prev]['damage'] > 0:
                        h = hp(prev) * (2 if w == 2 else 1)
                        d = max(d, int((KEEP_UP_AIM + h * 1000 / KEEP_UP_DPS) * 1.1 / SCALE))
                if d * SCALE >= 65536:
                    raise SystemExit(f'stage {world}-{stage}: a delay of {d} ms wraps when the game scales it')
                wave.append((lane, d, t))
            waves.append(wave)
        return waves

    extra_combo = 0
    timeline = cfg.get('timeline', MAX_TIMELINE)
    for _ in range(400):
        layout = compose(fillers, gold_thieves, extra_combo)
        records = sum(len(w) for w in layout)
        gap = cfg['gap'] * (1.6 if n['one_life'] else 1.0)
        gaps = [min(gap, timeline / SCALE / records)] * 3
        if front:
            # Only a combo's wave keeps its enemies close; the others take the time left.
            if n['combo']:
                gaps[0] = min(gap, (COMBO_GAP / SCALE - CRATE_GAP) / 1.2, cfg.get('combo_gap', gap))
            rest = timeline / SCALE - gaps[0] * len(layout[0])
            gaps[1] = gaps[2] = min(gap, rest / max(1, len(layout[1]) + len(layout[2])))
        waves = timed(layout, gaps)
        short = False
        if n['gold'] and expected_gold(waves, sack) < n['gold']:
            gold_thieves += 1
            short = True
        if n['combo'] and combo_hits(waves, world) < n['combo']:
            extra_combo += 2
            short = True
        if not escorts_safe(waves):
            short = True
        if n['one_life'] and not keeps_up(waves):
            raise SystemExit(f'stage {world}-{stage}: a steady shooter cannot keep up')
        if not short:
            return waves
    raise SystemExit(f'stage {world}-{stage}: no layout meets its missions')


def first_stage_rows(path):
    with open(path, newline='') as f:
        lines = f.read().splitlines()
    return [line for line in lines[1:] if line.startswith('# 1-1 ') or line.startswith('1,')]


def waves_of_rows(rows):
    waves = [[], [], []]
    for r in csv.reader(line for line in rows if not line.startswith('#')):
        waves[int(r[1]) - 1].append((int(r[2]), int(r[3]), int(r[4])))
    return waves


def stars_for(best):
    def at(f):
        return max(10, int(best * f) // 10 * 10)
    return [at(0.5), at(0.7), at(0.9), at(1.3), at(1.8), at(2.5)]


def main():
    stars = read_rows(os.path.join(ASSETS, 'stagestars.csv'))
    value = {(int(r['world']), int(r['stage'])): int(r['value']) for r in stars}
    first = first_stage_rows(os.path.join(ASSETS, 'waves', 'world1.csv'))
    table = []
    for world in range(1, 8):
        lines = ['stage,wave,lane,delay,type,name']
        recs = delays = hps = 0
        for stage in range(1, 10):
            if world == 1 and stage == 1:
                lines += first
                waves = waves_of_rows(first)
            else:
                waves = build_stage(world, stage, value[(world, stage)])
                for w, wave in enumerate(waves, 1):
                    lines.append(f'# {world}-{stage} wave {w}')
                    lines += [f'{stage},{w},{lane},{d},{t},{ZOMBIES[t]["name"]}' for lane, d, t in wave]
            best = plain_best(waves)
            table.append([world, stage] + stars_for(best) + [value[(world, stage)]])
            s = spawns(waves)
            kills = sum(1 for *_, t in s if enemy(t) and t not in ESCORTS)
            print(f'{world}-{stage}: {kills} enemies, {len(s)} records, timeline '
                  f'{sum(d for wave in waves for _, d, _ in wave) * SCALE / 1000:.0f} s, best {best}, '
                  f'combo {combo_hits(waves)}, splash {splash_victims(waves)}, '
                  f'gold {expected_gold(waves, value[(world, stage)]):.0f}')
            recs += len(s)
            delays += sum(d for wave in waves for _, d, _ in wave)
            hps += sum(hp(t) for *_, t in s)
        print(f'world {world}: {recs} records, {hps} hit points, average gap {delays / recs:.0f} ms')
        with open(os.path.join(ASSETS, 'waves', f'world{world}.csv'), 'w', newline='') as f:
            f.write('\n'.join(lines) + '\n')
    with open(os.path.join(ASSETS, 'stagestars.csv'), 'w', newline='') as f:
        f.write('world,stage,star1,star2,star3,star4,star5,star6,value\n')
        f.writelines(','.join(str(v) for v in row) + '\n' for row in table)


if __name__ == '__main__':
    main()
