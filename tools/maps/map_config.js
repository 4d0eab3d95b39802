// What the converter makes of the atlases: per map the atlas file and its
// objects (the items, the land), the projection and the points it is fitted
// on, how items may be scaled into their zones, which items' zones the map
// chooses, the insets, the callouts, the land that stays put, and the
// panel the map is drawn in (the question line above it and the messages
// below stay free).
'use strict';

module.exports = {
    usa: {
        atlas: 'us-atlas/states-10m.json',
        object: 'states',
        land: 'nation',
        table: 'kUsaItems',
        quit: 'kUsaQuit',
        // US Albers: the standard parallels of the national atlas.
        projection: { p1: 29.5, p2: 45.5, lon0: -96, lat0: 37.5 },
        // Anchors: a point on the ground of an item that goes to its zone's
        // middle. The projection is scaled and shifted onto them.
        fit: [
            ['California', -120.3, 37.6],
            ['Texas', -99.5, 31.6],
            ['Massachusetts', -71.8, 42.3],
        ],
        // How far (pixels) land that is no item's outline moves with the
        // items near it.
        reach: 30,
        // Items that may be scaled this much more one way than the other to
        // fill their zones (the others 1.25): California's zone is narrow.
        stretch: { California: 1.6 },
        // The items whose zones the map chooses, laid out around the fixed
        // ones (the others' are fixed), and the pixels kept between them.
        chosen: ['Oregon', 'Washington', 'Idaho', 'Nevada', 'Arizona', 'Utah', 'Montana', 'Wyoming', 'Colorado',
                 'New Mexico', 'Oklahoma', 'Kansas', 'Nebraska', 'South Dakota', 'North Dakota', 'Minnesota', 'Iowa',
                 'Missouri', 'Arkansas', 'Louisiana', 'Mississippi', 'Alabama', 'Georgia', 'Florida', 'South Carolina',
                 'North Carolina', 'Tennessee', 'Kentucky', 'Virginia', 'Wisconsin', 'Michigan', 'Illinois', 'Indiana',
                 'Ohio', 'West Virginia', 'Pennsylvania', 'New York', 'Maine'],
        gap: 1,
        // Parts that belong to an item of the quiz.
        merge: { 'District of Columbia': 'Maryland' },
        // Drawn in a frame of their own (the item's zone), fitted into the
        // frame less a margin; `keep` chooses the polygons shown (by the
        // longitude of their first point); `pin` is the point under the
        // marker.
        insets: {
            Alaska: {
                projection: { p1: 55, p2: 65, lon0: -154, lat0: 50 },
                margin: 3,
                keep: ([lon]) => lon > -170 && lon < -129,
                pin: [-152, 64.5],
            },
            Hawaii: {
                projection: { p1: 8, p2: 18, lon0: -157, lat0: 0 },
                margin: 9,
                keep: ([lon]) => lon > -161 && lon < -154,
                pin: [-155.5, 19.6],  // the Big Island under the marker
            },
        },
        // Items too small to touch, drawn on the map as land that is no item
        // and touched at a box off the coast instead: the box (x1, y1, x2,
        // y2, its zone), its label, the item's point its leader line goes to.
        // A box holds marker image 9 three pixels in and four down and its
        // label (3x5 letters) a pixel right of that: nine pixels and the label
        // wide, fourteen tall, as Rhode Island's zone; the outline drawn round
        // a box and a pixel of sea keep the boxes apart.
        callouts: {
            Vermont: { box: [256, 29, 272, 42], label: 'VT', to: [-72.7, 44.0] },
            'New Hampshire': { box: [276, 29, 293, 42], label: 'NH', to: [-71.6, 43.6] },
            'Rhode Island': { box: [297, 69, 311, 82], label: 'RI', to: [-71.5, 41.7] },
            Connecticut: { box: [297, 86, 313, 99], label: 'CT', to: [-72.7, 41.6] },
            'New Jersey': { box: [297, 103, 314, 116], label: 'NJ', to: [-74.4, 40.2] },
            Delaware: { box: [297, 120, 313, 133], label: 'DE', to: [-75.5, 38.9] },
            Maryland: { box: [297, 137, 315, 150], label: 'MD', to: [-76.7, 39.0] },
        },
        // The map's own panel: the question line above it, the messages below.
        panel: [0, 16, 319, 175],
    },
    europe: {
        atlas: 'world-atlas/countries-50m.json',
        object: 'countries',
        land: 'land',
        table: 'kEuropeItems',
        quit: 'kEuropeQuit',
        projection: { p1: 40, p2: 56, lon0: 12, lat0: 48 },
        names: {
            'The United Kingdom': 'United Kingdom',
            'The Czech Republic': 'Czechia',
            'Bosnia & Herzegovina': 'Bosnia and Herz.',
        },
        // The middle of each country, which goes to its zone's middle; the
        // projection is scaled and shifted onto these.
        fit: [
            ['Portugal', -8, 40.6],
            ['Spain', -3.6, 40.6],
            ['France', 2.4, 46.6],
            ['The United Kingdom', -2.0, 54.0],
            ['Ireland', -8.0, 53.3],
            ['Luxembourg', 6.1, 49.65],
            ['Belgium', 3.7, 50.95],
            ['Netherlands', 6.0, 52.3],
            ['Denmark', 9.4, 56.4],
            ['Germany', 10.4, 51.1],
            ['Poland', 19.3, 52.1],
            ['The Czech Republic', 15.4, 49.8],
            ['Slovakia', 19.5, 48.7],
            ['Switzerland', 7.8, 46.4],
            ['Austria', 14.4, 47.6],
            ['Hungary', 19.4, 47.2],
            ['Romania', 24.9, 45.9],
            ['Bulgaria', 25.3, 42.7],
            ['Serbia', 20.7, 44.1],
            ['Slovenia', 14.5, 46.0],
            ['Croatia', 15.8, 44.2],
            ['Macedonia', 21.3, 41.6],
            ['Albania', 20.35, 41.1],
            ['Greece', 22.25, 39.6],
            ['Italy', 11.5, 44.4],
            ['Bosnia & Herzegovina', 17.8, 44.2],
        ],
        // How far (pixels) land that is no country's outline moves with the
        // countries near it.
        reach: 20,
        // The projection shrunk about the anchors' middle, nearer the size the
        // countries are drawn at in their zones.
        zoom: 0.7,
        // Countries that stay where the projection puts them, holding the
        // land around them still.
        stay: ['Norway', 'Sweden', 'Finland', 'Russia', 'Estonia', 'Latvia', 'Lithuania', 'Belarus', 'Ukraine',
               'Moldova', 'Turkey', 'Morocco', 'Algeria', 'Tunisia', 'Syria', 'Cyprus', 'N. Cyprus', 'Lebanon', 'Iraq',
               'Iran', 'Georgia', 'Armenia', 'Azerbaijan', 'Faeroe Is.'],
        view: { lon: [-12, 45], lat: [34, 72] },
        panel: [0, 16, 319, 175],
    },
};
