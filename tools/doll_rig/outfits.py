"""The ready-made outfits (assets/data/DefaultItems.txt): one outfit string a line, in the outfit's
slot order. Each look: hair, hair colours (upper, lower), brows, eyes, mouth, skin colour and the
clothes by category."""
from clothes import POSE2_DRESSES

# One look per hair style where it can be, each in a hair colour pair that reads as one head of
# hair (the same colour, or a deliberate dip-dye towards the ends).
LOOKS = [
    dict(hair="BobCut01", up="00_L", down="00_R", brow="SoftBrow01", eyes="RoundEyes01", mouth="Smile01", skin="Skin01",
         shirt="Tee01", pants="Shorts01", socks="AnkleSocks01", shoes="Sneakers01"),
    dict(hair="TwinTails01", up="03_L", down="03_R", brow="ArchedBrow01", eyes="SparkleEyes01", mouth="OpenSmile01",
         skin="Skin02", dress="StarIdol01", socks="FrillSocks01", shoes="MaryJane01", head="Ribbon01"),
    dict(hair="Princess01", up="02_L", down="02_R", brow="SoftBrow01", eyes="DoeEyes01", mouth="Smile01", skin="Skin01",
         dress="Ballgown01", shoes="BalletFlats01", head="Tiara01"),
    dict(hair="PonyTail01", up="01_L", down="01_R", brow="StraightBrow01", eyes="RoundEyes01", mouth="Smile01",
         skin="Skin03", shirt="SailorTop01", skirt="Pleated01", socks="KneeSocks01", shoes="MaryJane01", bag="Satchel01"),
    dict(hair="WavyLong01", up="08_L", down="08_R", brow="SoftBrow01", eyes="SparkleEyes01", mouth="Smile01", skin="Skin02",
         dress="ForestFae01", shoes="Sandals01", head="FlowerCrown01", back="FairyWings01"),
    dict(hair="HimeCut01", up="06_L", down="06_R", brow="ThinBrow01", eyes="CalmEyes01", mouth="Smile01",
         skin="Skin07", dress="SnowQueen01", shoes="SnowBoots01", head="Crown01", back="AngelWings01"),
    dict(hair="ShortPixie01", up="04_L", down="04_R", brow="BoldBrow01", eyes="CatEyes01", mouth="Grin01", skin="Skin04",
         shirt="Hoodie01", pants="Jeans01", shoes="Sneakers01", glasses="Sunglasses01", bag="Backpack01"),
    dict(hair="SideBraid01", up="07_L", down="07_R", brow="SoftBrow01", eyes="HeartEyes01", mouth="OpenSmile01",
         skin="Skin02", dress="CherryBlossom01", socks="AnkleSocks01", shoes="BalletFlats01", head="StarClip01",
         bag="BunnyBag01"),
    dict(hair="FluffyCurls01", up="05_L", down="05_R", brow="ArchedBrow01", eyes="StarEyes01", mouth="Smile01",
         skin="Skin05", dress="MoonPrincess01", shoes="MaryJane01", head="StarClip01", back="Cape01"),
    dict(hair="TwinBuns01", up="00_L", down="02_R", brow="SoftBrow01", eyes="WinkEyes01", mouth="CatMouth01",
         skin="Skin03", shirt="StripeTee01", jacket="RainCoat01", pants="Leggings01", shoes="RainBoots01",
         bag="Handbag01"),
    dict(hair="SideSweptBob01", up="01_L", down="01_R", brow="StraightBrow01", eyes="DoeEyes01", mouth="Smirk01",
         skin="Skin06", shirt="Blouse01", jacket="Blazer01", skirt="CheckSkirt01", socks="KneeSocks01", shoes="Loafers01",
         head="Beret01", glasses="RoundGlasses01", bag="Satchel01"),
    dict(hair="HighPony01", up="07_L", down="07_R", brow="HighArch01", eyes="RoundEyes01", mouth="OpenSmile01",
         skin="Skin04", shirt="CropTop01", jacket="DenimJacket01", skirt="MiniDenim01", socks="AnkleSocks01",
         shoes="HighTops01", glasses="HeartShades01"),
    dict(hair="LongStraight01", up="03_L", down="03_R", brow="WorriedBrow01", eyes="SleepyEyes01", mouth="Smile01",
         skin="Skin02", shirt="Sweater01", skirt="LongSkirt01", socks="Tights01", shoes="Boots01", head="Beret01"),
    dict(hair="CurlyTails01", up="02_L", down="02_R", brow="SoftBrow01", eyes="RoundEyes01", mouth="TongueOut01",
         skin="Skin01", dress="Sundress01", shoes="Sandals01", head="Ribbon01", back="BowBack01"),
    dict(hair="RingletQueen01", up="09_L", down="09_R", brow="FluffyBrow01", eyes="GemEyes01", mouth="Kiss01",
         skin="Skin01", shirt="FrillBlouse01", jacket="Bolero01", skirt="TuTu01", socks="LaceSocks01",
         shoes="BalletFlats01", head="BunnyEars01", bag="CandyBag01"),
    dict(hair="IdolTails01", up="10_L", down="10_R", brow="ArchedBrow01", eyes="RoseSparkle01", mouth="BigLaugh01",
         skin="Skin02", dress="IdolSpark01", socks="ThighHighs01", shoes="StageFlats01", head="Headband01"),
    dict(hair="CurtainWaves01", up="00_L", down="02_R", brow="SoftBrow01", eyes="DroopyEyes01", mouth="Smile01",
         skin="Skin03", dress="BeachSun01", shoes="FlipFlops01", head="SunHat01", glasses="ShellShades01",
         bag="ShellPurse01"),
    dict(hair="TwinBraids01", up="07_L", down="00_R", brow="ShortBrow01", eyes="AmberCat01", mouth="Fang01",
         skin="Skin04", dress="AutumnLeaf01", socks="BlueStripes01", shoes="Boots01", back="ButterflyWings01"),
    dict(hair="SoftLayers01", up="05_L", down="09_R", brow="SadBrow01", eyes="MintDoe01", mouth="Wavy01",
         skin="Skin05", shirt="Turtleneck01", jacket="PuffyCoat01", pants="PajamaPants01", shoes="SnowBoots01",
         head="FlowerClip01"),
    dict(hair="LowBuns01", up="01_L", down="04_R", brow="AngryBrow01", eyes="CatEyes01", mouth="Grin01",
         skin="Skin06", shirt="StarTee01", jacket="StageJacket01", skirt="StarSkirt01", socks="StarTights01",
         shoes="HighTops01", glasses="SquareGlasses01", back="StarCape01"),
]

ORDER = [("hair", "02_Hair"), (None, None), ("brow", "04_Eyebrows"), ("eyes", "05_Eyes"), ("mouth", "06_Mouth"),
         ("dress", "07_Dress"), ("shirt", "08_Shirt"), ("jacket", "09_Jacket"), ("skirt", "10_Skirt"),
         ("pants", "11_Pants"), ("socks", "12_Socks"), ("shoes", "13_Shoes"), ("head", "14_HeadAccs"),
         ("glasses", "15_Glasses"), ("bag", "16_Bag"), ("back", "17_Back")]


def line(look):
    pose = "01_Pose/02" if look.get("dress") in POSE2_DRESSES else "01_Pose/01"
    slots = [pose]
    for key, cat in ORDER:
        slots.append(f"{cat}/{look[key]}" if key and look.get(key) else "default")
    slots += [f"18_SkinColor/{look['skin']}", f"19_HairUpColor/{look['up']}", f"20_HairDownColor/{look['down']}"]
    return ",".join(slots)


def lines():
    return [line(l) for l in LOOKS]
